#pragma once
// Advances every enabled animator of active objects once a frame on the game clock, after the
// routines (so that states played in Update and routines show in the same frame's pose).
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/scene/object.h"

namespace engine {

class Animator;

class AnimatorSystem : public EngineSystem {
 public:
  void OnAfterRoutines() override;
  int order() const override { return 50; }

  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace engine
