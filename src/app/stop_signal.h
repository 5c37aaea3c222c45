#pragma once
// SIGTERM and SIGINT end a run the ordinary way: the handler only sets a flag, the frame loop sees it,
// ends, and the run stops as it would at its end (everything saved). A second signal of the same kind
// ends the process at once.
namespace app {

void InstallStopSignals();
bool StopSignalReceived();

}  // namespace app
