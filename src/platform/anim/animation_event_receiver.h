#pragma once
// Implemented by components that take animation events. An animator hands each event to the
// receivers on its own object and then on its ancestors; the first that handles it ends the search.
#include <string>

namespace engine {

class AnimationEventReceiver {
 public:
  virtual ~AnimationEventReceiver() = default;
  // True when the receiver knows the function and ran it.
  virtual bool OnAnimationEvent(const std::string& function) = 0;
};

}  // namespace engine
