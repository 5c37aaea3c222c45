/*
 * Plays a session at a fixed 1/60 s step until the frame count is reached, a quit or stop signal
 * arrives, or a pause turns out to be final.
 */
#include "app/headless_runner.h"

#include <cstdio>
#include <exception>

#include "app/session.h"
#include "app/stop_signal.h"

namespace app {

int RunHeadless(const RunOptions& options) {
  Session session(options);
  if (int code = session.Load()) return code;
  constexpr float kStep = 1.0f / 60.0f;
  try {
    // Paused stretches of the timeline run no frames and do not count.
    const int frames = session.FramesToRun(10.0, kStep);
    int ran = 0;
    while (ran < frames && !session.engine().quitRequested && !StopSignalReceived()) {
      // A false result leaves `ran` unchanged, so the loop calls Frame again until the pause ends.
      if (session.Frame(kStep))
        ++ran;
      else if (session.PausedForGood())
        break;
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village: the run failed: %s\n", error.what());
    session.Stop();
    return 1;
  }
  int code = session.Stop();
  session.PrintSummary();
  return code;
}

}  // namespace app
