#pragma once
// The device identifier reported with every item: generated once, kept in the key-value store.
#include <string>

#include "platform/storage/key_value_store.h"

namespace engine::attribution {

class DeviceId {
 public:
  static constexpr const char* kStoreKey = "engine.attribution.device_id";
  static std::string GetOrCreate(engine::KeyValueStore& store);
};

}  // namespace engine::attribution
