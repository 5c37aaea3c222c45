#include "app/stop_signal.h"

#include <csignal>

namespace app {
namespace {

volatile std::sig_atomic_t received = 0;

void OnStopSignal(int) {
  received = 1;
}

}  // namespace

void InstallStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESETHAND;  // the next one of the kind is not caught
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopSignalReceived() {
  return received != 0;
}

}  // namespace app
