#include "app/headless_runner.h"

#include <cstdio>
#include <exception>

#include "app/session.h"

namespace app {

int RunHeadless(const RunOptions& options) {
  Session session(options);
  if (int code = session.Load()) return code;
  constexpr float kStep = 1.0f / 60.0f;
  try {
    int frames = session.FramesToRun(10.0, kStep);
    for (int i = 0; i < frames && !session.engine().quitRequested; ++i) session.Frame(kStep);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village: the run failed: %s\n", error.what());
    return 1;
  }
  session.PrintSummary();
  return 0;
}

}  // namespace app
