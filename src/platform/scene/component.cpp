/*
 * Switches a component on and off, and forwards its routines and named calls to the current engine
 * with the component itself as their owner. SetEnabled pairs OnEnable with OnDisable through
 * enabledCalled_, so neither hook is delivered twice in a row from here.
 */
#include "platform/scene/component.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

namespace engine {

Transform& Component::transform() const {
  return gameObject_->transform();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (!gameObject_) return;
  gameObject_->scene().RefreshHooks(*this);
  // On an inactive object or before Awake only the flag changes; neither hook runs here.
  if (!gameObject_->activeInHierarchy() || !awoken_) return;
  if (enabled && !enabledCalled_) {
    // Set before the hook runs: if OnEnable itself calls SetEnabled(false), the nested call sees
    // it as delivered and runs OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!enabled && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

void Component::LacksHook(Hook hook) {
  // Bits are only added here, so repeated calls for one hook are harmless.
  lackedHooks_ |= HookBit(hook);
  if (gameObject_) gameObject_->scene().RefreshHooks(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  return Engine::Current().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
  if (handle) Engine::Current().routines().Stop(handle);
  // Clears the caller's handle, so stopping it again does nothing.
  handle = {};
}

void Component::StopAllRoutines() {
  Engine::Current().routines().StopAllOwnedBy(*this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
  Engine::Current().invokes().Add(this, name, delay, 0, false, std::move(call));
}

void Component::InvokeRepeating(const std::string& name, float firstDelay, float rate,
                                std::function<void()> call) {
  Engine::Current().invokes().Add(this, name, firstDelay, rate, false, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
  Engine::Current().invokes().Cancel(*this, name);
}

void Component::CancelInvoke() {
  Engine::Current().invokes().CancelAll(*this);
}

bool Component::IsInvoking(const std::string& name) const {
  return Engine::Current().invokes().IsInvoking(*this, name);
}

// A component without a registered type reports "Component".
std::string_view Component::typeName() const {
  return type_ ? std::string_view(type_->name) : "Component";
}

}  // namespace engine
