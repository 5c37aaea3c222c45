#pragma once
// Random identifiers in the usual UUID text form (version 4), for outbox items and the device.
#include <string>

namespace engine::attribution {

std::string NewUniqueId();

}  // namespace engine::attribution
