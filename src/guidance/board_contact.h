#pragma once
// Keeps track of the price board the player stands on (a land chunk, craft task, animal pen or upgrade
// board: their "ChunkTrigger" and "CraftTrigger" zones), from the player's own trigger contacts;
// added to the player's object by whoever needs to know.
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

class BoardContact : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The trigger object of the board touched during the last physics steps (null: none); the board's
  // component is on it or above it.
  engine::GameObject* board() const;

 private:
  engine::Ref<engine::GameObject> board_;
  std::uint64_t lastStep_ = 0;
};
