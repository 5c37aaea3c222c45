#include "platform/attribution/outbox_listing.h"

#include "platform/attribution/item_json.h"
#include "platform/attribution/outbox.h"
#include "platform/storage/file_io.h"

namespace engine::attribution {

int PrintOutbox(std::ostream& out, std::ostream& errors, const std::string& path) {
  if (!FileIO::Exists(path)) {
    out << "attribution outbox " << path << ": nothing tracked yet\n";
    return 0;
  }
  Outbox outbox(path);
  if (!outbox.ok()) {
    errors << "attribution outbox " << path << " cannot be read\n";
    return 1;
  }
  std::vector<OutboxItem> items = outbox.Items();
  out << "attribution outbox " << path << ": " << items.size() << (items.size() == 1 ? " item" : " items")
      << " waiting\n";
  for (const OutboxItem& item : items) {
    out << '#' << item.seq << ' ' << ItemJson::UtcTimestamp(item.createdAtMs) << ' ' << item.kind << ' '
        << item.id << ' ' << item.payload << '\n';
  }
  return 0;
}

}  // namespace engine::attribution
