#pragma once
// `village events`: lists the attribution outbox of a data folder without creating or changing anything.
#include <string>

namespace app {

// `folder` is the --data-dir value (empty: the default folder). Exit code: 0 listed (or nothing tracked
// yet), 1 the outbox cannot be read, 2 the folder given is missing or not a folder.
int RunEventsCommand(const std::string& folder);

}  // namespace app
