#pragma once
// The readable form of the outbox, for `village events`: one line per waiting item, oldest first,
// after a line on the items the collector refused for good, if any.
#include <ostream>
#include <string>

namespace engine::attribution {

// Prints the outbox at `path` without changing it. Returns 0, or 2 when the file is not a readable
// outbox (the message on `errors` names the file).
int PrintOutbox(std::ostream& out, std::ostream& errors, const std::string& path);

}  // namespace engine::attribution
