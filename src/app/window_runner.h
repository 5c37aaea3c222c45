#pragma once
#include "app/run_options.h"

namespace app {

// The game in a window on the real clock, with sound, until the window closes (or --seconds/--frames
// pass). With --screenshot: a hidden window, the fixed clock, and the last frame written as a PNG.
int RunWindowed(const RunOptions& options);

}  // namespace app
