#pragma once
// Drawing pictures with a small matplotlib script shipped with the game's assets (assets/tools/*.py),
// run by the system's python3. Shared by every report that draws (the balance, the bench).
#include <string>
#include <vector>

namespace play {

class PlotScript {
 public:
  // The exit code by which a script says matplotlib is missing.
  static constexpr int kNoMatplotlib = 3;
  // Runs assets/tools/`script` with `arguments`, its output going to `logFile` (removed when it
  // succeeds). True when it succeeded; otherwise `problem` says why (no script, no python3, no
  // matplotlib, or the script's failure with the end of its output).
  static bool Run(const std::string& script, const std::vector<std::string>& arguments,
                  const std::string& logFile, std::string& problem);
};

}  // namespace play
