#pragma once
// Keeps track of the price board (land chunk or craft task) the player stands on, from the player's
// own trigger contacts: added to the player's object by whoever needs to know.
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

class Chunk;
class CraftTask;

class BoardContact : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

  // The board touched during the last physics steps (null: none); at most one of the two is set.
  Chunk* chunk() const;
  CraftTask* craft() const;

 private:
  bool Fresh() const;
  engine::Ref<Chunk> chunk_;
  engine::Ref<CraftTask> craft_;
  std::uint64_t lastStep_ = 0;
};
