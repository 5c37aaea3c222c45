#pragma once
#include "app/run_options.h"

namespace app {

// Loads the scene, runs it on the fixed clock (1/60 s frames) and prints a short summary.
// Returns the process exit code: 0 success, 1 a failed run, 2 a bad scene file.
int RunHeadless(const RunOptions& options);

}  // namespace app
