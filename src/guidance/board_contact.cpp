#include "guidance/board_contact.h"

#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "village/tags.h"
#include "world/chunk.h"
#include "world/craft_task.h"

namespace {

// A contact older than this many physics steps has ended (a deactivated board sends no exit).
constexpr std::uint64_t kFreshSteps = 3;

template <class T>
T* OnOrAbove(engine::Collider& collider) {
  return collider.gameObject().GetComponentInParent<T>();
}

}  // namespace

void BoardContact::OnTriggerStay(engine::Collider& other) {
  if (other.CompareTag(Tags::kChunkTrigger)) {
    chunk_.Reset(OnOrAbove<Chunk>(other));
    craft_.Reset();
  } else if (other.CompareTag(Tags::kCraftTrigger)) {
    craft_.Reset(OnOrAbove<CraftTask>(other));
    chunk_.Reset();
  } else {
    return;
  }
  lastStep_ = engine::Engine::Current().clock().fixedStepCount;
}

void BoardContact::OnTriggerExit(engine::Collider& other) {
  if (other.CompareTag(Tags::kChunkTrigger) || other.CompareTag(Tags::kCraftTrigger)) {
    chunk_.Reset();
    craft_.Reset();
  }
}

bool BoardContact::Fresh() const {
  return engine::Engine::Current().clock().fixedStepCount <= lastStep_ + kFreshSteps;
}

Chunk* BoardContact::chunk() const {
  return Fresh() ? chunk_.get() : nullptr;
}

CraftTask* BoardContact::craft() const {
  return Fresh() ? craft_.get() : nullptr;
}
