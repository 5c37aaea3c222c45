/*
 * Hands out ids from an atomic counter and ties each life token to its object until destruction.
 */
#include "platform/scene/object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<uint64_t> nextInstanceId{1};
}

Object::Object() : instanceId_(nextInstanceId++), token_(std::make_shared<LifeToken>()) {
  token_->object = this;
}

Object::~Object() {
  token_->object = nullptr;
}

}  // namespace engine
