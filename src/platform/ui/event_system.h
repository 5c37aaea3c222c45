#pragma once
// The scene's user-interface event system settings. Pointer events are processed every frame by the
// UI system before Update: the primary pointer (the mouse's left button or the first touch) is ray
// cast through every active module, and the topmost hit gets press, release, click and drag events.
#include "platform/scene/component.h"

namespace engine {

class EventSystem : public Component {
 public:
  // Pixels the pointer must move from the press before a drag begins.
  int pixelDragThreshold = 10;

  // The first active, enabled event system of the running engine, or null.
  static EventSystem* current();
};

}  // namespace engine
