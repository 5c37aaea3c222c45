/*
 * Settles which data folder is meant, rules out a missing one, one that cannot be looked at and a
 * plain file, and leaves the reading to PrintOutbox, whose result becomes the exit code.
 */
#include "app/events_command.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

#include "platform/attribution/attribution_client.h"
#include "platform/attribution/outbox_listing.h"
#include "platform/storage/data_folder.h"

namespace app {

int RunEventsCommand(const std::string& folder) {
  namespace fs = std::filesystem;
  const bool given = !folder.empty();
  const std::string path = given ? folder : engine::DataFolder::DefaultPath();
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  // Tested before `error`, because a missing path can set the error code as well and would then
  // end as exit 1 instead of 2 or 0.
  if (status.type() == fs::file_type::not_found) {
    if (given) {
      std::fprintf(stderr, "village: no data folder at %s (nothing was ever tracked there)\n", path.c_str());
      return 2;
    }
    std::printf("data folder %s does not exist yet: nothing tracked yet\n", path.c_str());
    return 0;
  }
  // Left over here are failures such as a parent folder without search permission.
  if (error) {
    std::fprintf(stderr, "village: cannot look at the data folder %s: %s\n", path.c_str(),
                 error.message().c_str());
    return 1;
  }
  if (!fs::is_directory(status)) {
    std::fprintf(stderr, "village: %s is a file, not a data folder\n", path.c_str());
    return 2;
  }
  return engine::attribution::PrintOutbox(std::cout, std::cerr,
                                          engine::attribution::AttributionClient::OutboxPathIn(path));
}

}  // namespace app
