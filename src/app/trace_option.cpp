/*
 * Opens the trace while the command line is being parsed, turning a failed open into a validation
 * error.
 */
#include "app/trace_option.h"

#include <cstdlib>
#include <string>

#include "platform/trace/trace.h"

namespace app {

void AddTraceOption(CLI::App& cli) {
  cli.add_option_function<std::string>(
      "--trace",
      [](const std::string& path) {
        std::string error;
        if (!engine::Trace::Open(path, error)) throw CLI::ValidationError("--trace", error);
        static bool closeRegistered = false;
        // The static flag keeps a repeated callback from registering a second exit handler.
        if (!closeRegistered) std::atexit([] { engine::Trace::Close(); });
        closeRegistered = true;
      },
      "write a trace of the run to FILE.json (Chrome trace-event format: open it in Perfetto)");
}

}  // namespace app
