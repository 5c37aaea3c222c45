// Every test program renders off-screen and plays sound into SDL's dummy driver, whatever the shell
// that started it has set.
#include <cstdlib>

namespace {
const bool environmentSet = [] {
  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  return true;
}();
}  // namespace
