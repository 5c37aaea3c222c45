/*
 * Plays a state machine on every layer and blends the layers into one pose. Advance first lets
 * transitions pick a state, then moves the layer's phase, fires the events passed on the way and
 * goes on to the next state when one ends; after that it composes the poses if the engine is
 * watched. The phase counts passes through a state, so 1 is the end of the first. The entries of
 * runs_ run parallel to layers, which can change from outside, so SyncLayers has to come before
 * runs_ is indexed.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_event_receiver.h"
#include "platform/anim/animator_system.h"
#include "platform/core/math.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(Animator, fields) {
  fields.Field("layers", &Animator::layers).Field("speed", &Animator::speed);
}

namespace {
// Lets an event at time 0 fire on the first advance of a state that has just started.
constexpr double kStartEpsilon = 1e-9;
}  // namespace

void Animator::OnEnable() {
  Engine::Current().System<AnimatorSystem>().Add(*this);
}

// Unlike OnEnable this allows for there being no current engine, in which case there is no system
// to leave.
void Animator::OnDisable() {
  if (Engine* engine = Engine::CurrentOrNull()) engine->System<AnimatorSystem>().Remove(*this);
}

// A parameter that was not set reads as 0, so a state whose speedParameter names it stands still.
float Animator::GetFloat(const std::string& name) const {
  auto found = floats_.find(name);
  return found == floats_.end() ? 0.0f : found->second;
}

int Animator::GetInteger(const std::string& name) const {
  auto found = integers_.find(name);
  return found == integers_.end() ? 0 : found->second;
}

bool Animator::GetBool(const std::string& name) const {
  auto found = bools_.find(name);
  return found != bools_.end() && found->second;
}

// Brings runs_ in line with layers. A run whose state index no longer exists starts over in the
// default state, or in the first state when the default is not found. A layer without states keeps
// -1, which the other methods take as nothing to play.
void Animator::SyncLayers() const {
  if (runs_.size() != layers.size()) runs_.resize(layers.size());
  for (size_t i = 0; i < layers.size(); ++i) {
    LayerRun& run = runs_[i];
    const AnimatorLayer& layer = layers[i];
    if (run.state >= static_cast<int>(layer.states.size())) run.state = -1;
    if (run.state < 0 && !layer.states.empty()) {
      run.state = std::max(0, layer.StateIndex(layer.defaultState));
      run.phase = -kStartEpsilon;
    }
  }
}

void Animator::Play(const std::string& state, int layer) {
  SyncLayers();
  if (layer < 0) {
    // A negative layer asks for the first layer that has the state; if none has it, layer stays
    // negative and the warning names no layer.
    for (size_t i = 0; i < layers.size() && layer < 0; ++i)
      if (layers[i].StateIndex(state) >= 0) layer = static_cast<int>(i);
  }
  const int index = layer >= 0 && layer < layerCount() ? layers[layer].StateIndex(state) : -1;
  if (index < 0) {
    Log::Warning("Animator on " + gameObject().path() + ": no state \"" + state + "\"" +
                 (layer >= 0 ? " on layer " + std::to_string(layer) : ""));
    return;
  }
  // Playing the current state again does not restart it, even when it has run to its end.
  if (runs_[layer].state == index) return;
  Enter(layer, index);
}

// The fade starts from the last composed pose of this layer, which may itself be part of a fade,
// so a change in the middle of one does not jump. The caller must pass a valid layer and state
// index.
void Animator::Enter(int layer, int state) {
  LayerRun& run = runs_[layer];
  run.fadeFrom = run.lastPose;
  run.fadeElapsed = 0;
  run.state = state;
  run.phase = -kStartEpsilon;
}

void Animator::SetLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    Log::Warning("Animator on " + gameObject().path() + ": no layer " + std::to_string(layer));
    return;
  }
  SyncLayers();
  AnimatorLayer& target = layers[layer];
  // Has to look at the old weight, before it is overwritten below. A layer switched on from zero
  // starts its state from the beginning, and the fade is marked as finished so that no pose from
  // before it was switched off shows through.
  if (layer > 0 && target.weight <= 0 && weight > 0) {
    runs_[layer].phase = -kStartEpsilon;
    runs_[layer].fadeElapsed = kCrossFadeSeconds;
  }
  target.weight = weight;
}

float Animator::GetLayerWeight(int layer) const {
  if (layer < 0 || layer >= layerCount()) return 0;
  return layer == 0 ? 1.0f : layers[layer].weight;
}

std::string Animator::GetCurrentStateName(int layer) const {
  SyncLayers();
  if (layer < 0 || layer >= layerCount() || runs_[layer].state < 0) return "";
  return layers[layer].states[runs_[layer].state].name;
}

double Animator::GetNormalizedTime(int layer) const {
  SyncLayers();
  if (layer < 0 || layer >= layerCount()) return 0;
  // Hides the tiny negative phase of a fresh start. A looping state goes on past 1: 2.5 is halfway
  // through the third pass.
  return std::max(0.0, runs_[layer].phase);
}

// Phase gained per second: a state of length 2 at speed 1 gains 0.5. The lower bound on the length
// keeps a zero length from dividing by zero.
float Animator::StateRate(const AnimatorState& state) const {
  const float parameter = state.speedParameter.empty() ? 1.0f : GetFloat(state.speedParameter);
  return speed * state.speed * parameter / std::max(state.length, 0.001f);
}

void Animator::ApplyTransitions(int layer) {
  if (layers[layer].transitions.empty()) return;
  static const std::string kNoState;
  const int playing = runs_[layer].state;
  // Nothing below changes the layers before Play, after which the loop ends.
  const std::string& current = playing < 0 ? kNoState : layers[layer].states[playing].name;
  // The list order is the priority, and an empty `from` matches whatever is playing. When a
  // transition names both a trigger and a bool, the bool decides only while the trigger is not
  // set.
  for (const AnimatorTransition& transition : layers[layer].transitions) {
    if (!transition.from.empty() && transition.from != current) continue;
    bool holds = false;
    if (!transition.trigger.empty() && GetTrigger(transition.trigger)) {
      ResetTrigger(transition.trigger);
      holds = true;
    } else if (!transition.boolParameter.empty()) {
      holds = GetBool(transition.boolParameter) == transition.boolValue;
    }
    // A bool can hold for many frames. Without the second test a transition into the state already
    // playing would end the search here and keep later ones from being tried.
    if (holds && transition.to != current) {
      Play(transition.to, layer);
      return;
    }
  }
}

void Animator::AdvanceLayer(int layer, float deltaTime) {
  LayerRun& run = runs_[layer];
  if (run.state < 0) return;
  if (layer > 0 && layers[layer].weight <= 0) return;  // a switched-off layer holds still
  const AnimatorState& state = layers[layer].states[run.state];
  const double from = run.phase;
  double to = from + static_cast<double>(deltaTime) * StateRate(state);
  // Holds a finished state at exactly 1, so later advances cover no distance and fire no events.
  if (!state.loop) to = std::min(to, 1.0);
  run.phase = to;
  run.fadeElapsed += deltaTime;
  // Remembered before the events run, since a receiver may call Play and change the run.
  const int playing = run.state;
  if (!state.events.empty() && to > from) {
    // An event's receiver may change the layers: work from a copy of the state from here on.
    const AnimatorState fired = state;
    FireEvents(fired, from, to);
    // An event may have played another state; only a state still playing moves on.
    if (runs_[layer].state == playing && !fired.loop && to >= 1.0 && !fired.next.empty())
      Play(fired.next, layer);
    return;
  }
  // The next state starts from its beginning; time left over past the end is not carried into it.
  if (!state.loop && to >= 1.0 && !state.next.empty()) Play(state.next, layer);
}

void Animator::FireEvents(const AnimatorState& state, double from, double to) {
  if (state.events.empty() || to <= from) return;
  std::vector<AnimationEvent> events = state.events;
  // The stable sort keeps events with equal times in their authored order.
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  // Each pass through the state is checked in turn, as a long step can cover several. For a
  // looping state going from 0.9 to 2.1, an event at 0.5 is tried at 0.5, 1.5 and 2.5 and fires
  // once, at 1.5.
  for (double cycle = std::floor(from); cycle <= std::floor(to); cycle += 1) {
    for (const AnimationEvent& event : events) {
      const double at = cycle + std::clamp(static_cast<double>(event.time), 0.0, 1.0);
      // `from` is left out and `to` taken in, so an event right on the border of two advances
      // belongs to the earlier one.
      if (at > from && at <= to) SendEvent(event.function);
    }
  }
}

void Animator::SendEvent(const std::string& function) {
  for (Transform* t = &transform(); t; t = t->parent()) {
    for (const auto& component : t->gameObject().components()) {
      auto* receiver = component->As<AnimationEventReceiver>();
      if (receiver && component->enabled() && !component->destroyRequested() &&
          receiver->OnAnimationEvent(function))
        return;
    }
  }
  // The insert succeeds only the first time a name is seen, so a looping state does not repeat the
  // warning on every pass.
  if (unhandledEvents_.insert(function).second)
    Log::Warning("Animator on " + gameObject().path() + ": nothing receives the animation event \"" +
                 function + "\"");
}

AnimatorPose Animator::LayerPose(int layer) const {
  const LayerRun& run = runs_[layer];
  if (run.state < 0) return {};
  const AnimatorPose target =
      AnimatorPose::Of(layers[layer].states[run.state].motion, std::max(0.0, run.phase));
  // Once kCrossFadeSeconds have passed the clamp holds the share at 1 and only the target is left.
  return AnimatorPose::Lerp(run.fadeFrom, target, math::Clamp01(run.fadeElapsed / kCrossFadeSeconds));
}

void Animator::Advance(float deltaTime) {
  SyncLayers();
  for (int layer = 0; layer < layerCount(); ++layer) {
    ApplyTransitions(layer);
    AdvanceLayer(layer, deltaTime);
  }
  SyncLayers();  // events may have changed the layers
  // The pose is only shown (figure parts); a run nobody watches leaves it as it was.
  if (!Engine::Current().watched()) return;
  AnimatorPose composed;
  for (int layer = 0; layer < layerCount(); ++layer) {
    LayerRun& run = runs_[layer];
    // Stored for switched-off layers too, because Enter fades from it.
    run.lastPose = LayerPose(layer);
    if (run.state < 0) continue;
    // The base layer is taken whole, whatever its weight; higher layers go over the result so far,
    // so their order matters.
    if (layer == 0)
      composed = run.lastPose;
    else if (layers[layer].weight > 0)
      composed = AnimatorPose::Overlay(composed, run.lastPose, layers[layer].states[run.state].motion,
                                       layers[layer].weight);
  }
  pose_ = composed;
}

}  // namespace engine
