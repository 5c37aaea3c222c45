/*
 * Runs the plotting script on a folder and then reports the pictures found there, so a picture the
 * script left out is simply absent from the list.
 */
#include "play/balance/balance_plots.h"

#include <filesystem>

#include "play/plot_script.h"

namespace play::balance {

const std::vector<std::string>& BalancePlots::Names() {
  static const std::vector<std::string> names{"levels", "finish_times", "phases", "board_waits"};
  return names;
}

std::vector<std::string> BalancePlots::Draw(const std::string& folder, std::string& problem) {
  namespace fs = std::filesystem;
  if (!PlotScript::Run("balance_plots.py", {folder}, (fs::path(folder) / "plots.log").string(), problem))
    return {};
  std::error_code error;
  std::vector<std::string> pictures;
  // Extension is the outer loop, which puts all PNGs before the SVGs. The error_code overload
  // keeps exists from throwing.
  for (const char* extension : {".png", ".svg"})
    for (const std::string& name : Names())
      if (fs::exists(fs::path(folder) / (name + extension), error)) pictures.push_back(name + extension);
  return pictures;
}

}  // namespace play::balance
