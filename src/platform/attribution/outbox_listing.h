#pragma once
// The readable form of the outbox, for `village events`: one line per waiting item, oldest first.
#include <ostream>
#include <string>

namespace engine::attribution {

// Prints the outbox at `path` (the data folder's by default). Returns 0, or 1 when there is no readable
// outbox (the message names the file).
int PrintOutbox(std::ostream& out, std::ostream& errors, const std::string& path);

}  // namespace engine::attribution
