#include "play/balance/balance_plots.h"

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/scene/assets_location.h"
#include "play/balance/child_process.h"

namespace play::balance {
namespace {

namespace fs = std::filesystem;

// The exit code by which the script says matplotlib is missing.
constexpr int kNoMatplotlib = 3;

std::string FindOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (folder.empty()) continue;
    const fs::path candidate = fs::path(folder) / program;
    std::error_code error;
    if (fs::is_regular_file(candidate, error) && access(candidate.c_str(), X_OK) == 0)
      return candidate.string();
  }
  return {};
}

std::string Tail(const std::string& file) {
  std::ifstream in(file);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

const std::vector<std::string>& BalancePlots::Names() {
  static const std::vector<std::string> names{"levels", "finish_times", "phases", "board_waits"};
  return names;
}

std::vector<std::string> BalancePlots::Draw(const std::string& folder, std::string& problem) {
  const engine::AssetsLocation::Search assets = engine::AssetsLocation::Locate();
  const fs::path script = fs::path(assets.folder) / "tools" / "balance_plots.py";
  std::error_code error;
  if (!assets.found() || !fs::is_regular_file(script, error)) {
    problem = "the plotting script " + script.string() + " is missing (a broken install?)";
    return {};
  }
  // The system's python first: that is where the Debian package python3-matplotlib installs (a python
  // of one's own earlier on PATH rarely has it).
  std::string python = access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : FindOnPath("python3");
  if (python.empty()) {
    problem = "python3 is not installed (install python3-matplotlib for the pictures)";
    return {};
  }
  const std::string log = (fs::path(folder) / "plots.log").string();
  fs::remove(log, error);
  const int code = ChildProcess::Run({python, script.string(), folder}, log, problem);
  if (code == kNoMatplotlib) {
    problem = "matplotlib for python3 is missing: install python3-matplotlib for the pictures";
    return {};
  }
  if (code != 0) {
    if (code > 0) problem = "the plotting script failed (exit " + std::to_string(code) + "): " + Tail(log);
    return {};
  }
  fs::remove(log, error);
  std::vector<std::string> pictures;
  for (const char* extension : {".png", ".svg"})
    for (const std::string& name : Names())
      if (fs::exists(fs::path(folder) / (name + extension), error)) pictures.push_back(name + extension);
  return pictures;
}

}  // namespace play::balance
