/*
 * Splits the main command's options into global ones and those of a game run, and builds the
 * parser set-up, the help texts and the refusals on that split. AcceptAfterSubcommands belongs
 * before parsing; Quiet and Misuse belong after it, because they read how often an option was
 * given. A new global option must be added to kGlobal, or Misuse refuses it next to a subcommand.
 */
#include "app/global_options.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace app {
namespace {

// Options of the main command acting on the whole process, whichever command runs.
constexpr std::array<std::string_view, 5> kGlobal = {"--lang", "--trace", "--quiet", "--collector",
                                                     "--collector-proxy"};

// An option of the main command a subcommand reads as its own (the same variable).
struct SharedOption {
  std::string_view subcommand;
  std::string_view option;
};
// Through this entry `--data-dir` typed before `events` passes Misuse; typed before another
// subcommand it is refused.
constexpr SharedOption kShared[] = {{"events", "--data-dir"}};

bool IsShared(const std::string& subcommand, const std::string& option) {
  return std::any_of(std::begin(kShared), std::end(kShared), [&](const SharedOption& shared) {
    return shared.subcommand == subcommand && shared.option == option;
  });
}

}  // namespace

bool GlobalOptions::IsGlobal(const std::string& optionName) {
  return std::find(kGlobal.begin(), kGlobal.end(), optionName) != kGlobal.end();
}

void GlobalOptions::AcceptAfterSubcommands(CLI::App& cli) {
  std::string names;
  for (std::string_view name : kGlobal) names += (names.empty() ? "" : ", ") + std::string(name);
  // The empty filter yields the declared subcommands; without an argument CLI11 returns the parsed
  // ones, and before parsing there are none.
  for (CLI::App* subcommand : cli.get_subcommands({})) {
    subcommand->fallthrough();
    subcommand->footer("Global options (see village --help) are accepted here too: " + names + ".");
  }
}

std::string GlobalOptions::Placement(const CLI::App& cli) {
  std::string global, run;
  for (const CLI::Option* option : cli.get_options()) {
    const std::string name = option->get_name();
    if (name == "--help" || name == "--version") continue;
    std::string& list = IsGlobal(name) ? global : run;
    list += (list.empty() ? "" : ", ") + name;
  }
  return "Global options (" + global + ") may also follow a subcommand; the options of a game run (" + run +
         ") go without one. Every subcommand has its own --help.";
}

bool GlobalOptions::Quiet(const CLI::App& cli) {
  auto given = [](const CLI::App& command) {
    // Null when a command declares no --quiet of its own, which is normal for a subcommand; the
    // throwing lookup would raise an error there.
    const CLI::Option* quiet = command.get_option_no_throw("--quiet");
    return quiet && quiet->count() > 0;
  };
  if (given(cli)) return true;
  for (const CLI::App* subcommand : cli.get_subcommands())
    if (given(*subcommand)) return true;
  return false;
}

std::string GlobalOptions::Misuse(const CLI::App& cli) {
  for (const CLI::App* subcommand : cli.get_subcommands()) {
    for (const CLI::Option* option : cli.get_options()) {
      // An option that was not given counts zero. The first one that does not fit ends the search,
      // so the message names a single option.
      if (option->count() == 0) continue;
      const std::string name = option->get_name();
      if (IsGlobal(name) || IsShared(subcommand->get_name(), name)) continue;
      return name + " is an option of a game run (village " + name + " ...) and does not go with `village " +
             subcommand->get_name() + "`; see village " + subcommand->get_name() + " --help";
    }
  }
  return "";
}

}  // namespace app
