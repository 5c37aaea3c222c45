/*
 * Checks that the script and a python3 are there, runs the script as a child process that writes
 * to a log file, and turns the exit code into true or a message in `problem`. The log is kept when
 * the script fails, and its end is quoted in the message.
 */
#include "play/plot_script.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/scene/assets_location.h"
#include "play/balance/child_process.h"

namespace play {
namespace {

namespace fs = std::filesystem;

std::string FindOnPath(const std::string& program) {
  // With PATH unset, the two usual system folders are searched.
  const char* path = std::getenv("PATH");
  std::stringstream folders(path ? path : "/usr/bin:/bin");
  for (std::string folder; std::getline(folders, folder, ':');) {
    // An empty entry, as between the colons of "/bin::/opt", is skipped, not taken as the current
    // folder.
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
  // A log of 1000 bytes becomes "..." and its last 600 bytes; one of 600 or fewer stays whole.
  if (text.size() > 600) text = "..." + text.substr(text.size() - 600);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace

bool PlotScript::Run(const std::string& script, const std::vector<std::string>& arguments,
                     const std::string& logFile, std::string& problem) {
  const engine::AssetsLocation::Search assets = engine::AssetsLocation::Locate();
  const fs::path path = fs::path(assets.folder) / "tools" / script;
  std::error_code error;
  if (!assets.found() || !fs::is_regular_file(path, error)) {
    problem = "the plotting script " + path.string() + " is missing (a broken install?)";
    return false;
  }
  // The system's python first: that is where the Debian package python3-matplotlib installs (a python
  // of one's own earlier on PATH rarely has it).
  const std::string python =
      access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : FindOnPath("python3");
  if (python.empty()) {
    problem = "python3 is not installed (install python3-matplotlib for the pictures)";
    return false;
  }
  // An earlier run's log goes first, so that a failure message does not quote it.
  fs::remove(logFile, error);
  std::vector<std::string> argv{python, path.string()};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  const int code = balance::ChildProcess::Run(argv, logFile, problem);
  if (code == kNoMatplotlib) {
    problem = "matplotlib for python3 is missing: install python3-matplotlib for the pictures";
    return false;
  }
  if (code != 0) {
    // For a negative code `problem` stays as ChildProcess::Run left it.
    if (code > 0)
      problem = "the plotting script failed (exit " + std::to_string(code) + "): " + Tail(logFile);
    return false;
  }
  fs::remove(logFile, error);
  return true;
}

}  // namespace play
