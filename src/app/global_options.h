#pragma once
// Options of the main command that mean the same everywhere (the language, the trace file, quiet output, the
// collector) are accepted after a subcommand too; the options of a game run are refused with a subcommand,
// saying where they belong, instead of being silently ignored.
#include <CLI/CLI.hpp>

#include <string>

namespace app {

class GlobalOptions {
 public:
  // Call once every option and subcommand is declared: lets each subcommand hand the options it does not know
  // to the main command, and says so in its help.
  static void AcceptAfterSubcommands(CLI::App& cli);
  // After parsing: empty, or why an option of the main command does not go with the subcommand given.
  static std::string Misuse(const CLI::App& cli);
  static bool IsGlobal(const std::string& optionName);
  // Where the main command's options go, for its help: the global ones and those of a game run, by name.
  static std::string Placement(const CLI::App& cli);
  // --quiet was given, to the main command or to the subcommand run (which may have its own).
  static bool Quiet(const CLI::App& cli);
};

}  // namespace app
