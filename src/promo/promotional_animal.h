#pragma once
// A staged animal that walks straight across the field to the x of an end position, handed over by its
// group, and eats every cabbage it walks through (each one counts into the inventory).
#include <cstdint>
#include <functional>

#include "platform/core/math.h"
#include "platform/physics/character_mover.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class PromotionalAnimal : public engine::Component {
 public:
  enum class state : std::int32_t { AcrossFarm = 0, None = 1 };

  // Authored
  state currentState = state::AcrossFarm;
  engine::Ref<engine::CharacterMover> characterController;  // its transform is the one moved
  float duration = 5;                                       // seconds to cross

  // Run-time: where the group sends the animal (only x is used).
  engine::Vector3 endPos{0};

  // Stores the end position and starts the routine of the current state; a state without a routine
  // raises StateOutOfRange (an std::out_of_range naming "currentState") and the animal stays put.
  void Init(const engine::Vector3& end);
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  // The action that starts the routine of `currentState`.
  std::function<void()> StateIO();
  engine::Routine AcrossFarm();
};
