/*
 * Keeps the list of registered animators and moves the live, enabled ones forward by one frame's
 * delta time. Entries whose animator is gone read as null and are swept out before the walk.
 */
#include "platform/anim/animator_system.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/loop/time.h"

namespace engine {

// A duplicate is ignored, since a second entry would advance the animator twice a frame.
void AnimatorSystem::Add(Animator& animator) {
  for (const auto& entry : animators_)
    if (entry.get() == &animator) return;
  animators_.emplace_back(&animator);
}

void AnimatorSystem::Remove(Animator& animator) {
  std::erase_if(animators_, [&](const Ref<Animator>& entry) { return entry.get() == &animator; });
}

void AnimatorSystem::OnAfterRoutines() {
  std::erase_if(animators_, [](const Ref<Animator>& entry) { return !entry; });
  // Events may enable, disable or destroy animators: walk a copy and re-check each one.
  const auto snapshot = animators_;
  // Animators added by an event during this walk first advance next frame.
  const float step = Time::deltaTime();
  for (const auto& entry : snapshot)
    if (Animator* animator = entry.get(); animator && animator->isActiveAndEnabled()) animator->Advance(step);
}

}  // namespace engine
