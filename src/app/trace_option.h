#pragma once
// `--trace FILE.json`: writes a trace of the run (frame phases, systems, saves, bakes, scene loads)
// in the Chrome trace-event format, for Perfetto or chrome://tracing.
#include <CLI/CLI.hpp>

namespace app {

// Adds the option; when given, the trace opens as the command line is read and closes at exit.
void AddTraceOption(CLI::App& cli);

}  // namespace app
