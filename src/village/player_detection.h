#pragma once
// Pays into a land chunk on every physics step of contact with its trigger, unthrottled.
#include <cstdint>
#include <unordered_set>

#include "platform/scene/component.h"

class PlayerDetection : public engine::Component {
 public:
  void OnTriggerStay(engine::Collider& other) override;

 private:
  // Triggers already reported for lacking their Chunk: the contact persists every physics step, and one
  // error line per trigger says it.
  std::unordered_set<std::uint64_t> reportedTriggers_;
};
