/*
 * Registers the drag threshold as an authored field and looks up the event system in the current
 * engine's scene, giving null when there is no engine.
 */
#include "platform/ui/event_system.h"

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(EventSystem, fields) {
  fields.Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
}

EventSystem* EventSystem::current() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->scene().FindObjectOfType<EventSystem>() : nullptr;
}

}  // namespace engine
