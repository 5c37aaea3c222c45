/*
 * Returns the stored identifier, or makes and stores one when the store yields an empty string.
 */
#include "platform/attribution/device_id.h"

#include "platform/attribution/unique_id.h"

namespace engine::attribution {

std::string DeviceId::GetOrCreate(engine::KeyValueStore& store) {
  std::string id = store.GetString(kStoreKey);
  if (!id.empty()) return id;
  id = NewUniqueId();
  store.SetString(kStoreKey, id);
  return id;
}

}  // namespace engine::attribution
