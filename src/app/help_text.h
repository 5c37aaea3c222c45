#pragma once
// The parts of `village --help` after the options and subcommands: the controls, the files, the environment
// and the exit codes. The manual page is made from this help at build time, so the two cannot disagree.
#include <string>

namespace app {

std::string HelpFooter();

}  // namespace app
