/*
 * Remembers the last board trigger that reported contact together with its physics step, and lets
 * that memory expire by age.
 */
#include "guidance/board_contact.h"

#include "platform/loop/engine.h"
#include "platform/physics/collider.h"
#include "platform/scene/game_object.h"
#include "village/tags.h"

namespace {

// A contact older than this many physics steps has ended (a deactivated board sends no exit).
constexpr std::uint64_t kFreshSteps = 3;

bool IsBoard(const engine::Collider& collider) {
  return collider.CompareTag(Tags::kChunkTrigger) || collider.CompareTag(Tags::kCraftTrigger);
}

}  // namespace

void BoardContact::OnTriggerStay(engine::Collider& other) {
  if (!IsBoard(other)) return;
  board_.Reset(&other.gameObject());
  lastStep_ = engine::Engine::Current().clock().fixedStepCount;
}

void BoardContact::OnTriggerExit(engine::Collider& other) {
  // Leaving one board must not clear another that was touched since.
  if (IsBoard(other) && board_.get() == &other.gameObject()) board_.Reset();
}

engine::GameObject* BoardContact::board() const {
  // Contact at step 100 still counts at step 103 and is gone from 104.
  if (engine::Engine::Current().clock().fixedStepCount > lastStep_ + kFreshSteps) return nullptr;
  return board_.get();
}
