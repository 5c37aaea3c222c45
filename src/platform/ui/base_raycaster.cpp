/*
 * Registers a raycaster with the UISystem when it awakes and removes it on destruction, if an
 * engine and its UISystem still exist.
 */
#include "platform/ui/base_raycaster.h"

#include "platform/loop/engine.h"
#include "platform/ui/ui_system.h"

namespace engine {

BaseRaycaster::~BaseRaycaster() {
  if (!registered_) return;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<UISystem>()) system->Remove(*this);
}

void BaseRaycaster::Awake() {
  if (registered_) return;
  Engine::Current().System<UISystem>().Add(*this);
  registered_ = true;
}

}  // namespace engine
