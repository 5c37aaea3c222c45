/*
 * Binds the field names of the authored animator records to their members and looks up states by
 * name. The records nest: a layer holds states and transitions, and a state holds events, each
 * with a Describe of its own.
 */
#include "platform/anim/animator_controller.h"

#include "platform/scene/field_checks.h"

namespace engine {

void AnimationEvent::Describe(RecordFields<AnimationEvent>& fields) {
  fields.Field("time", &AnimationEvent::time).Field("function", &AnimationEvent::function);
}

void AnimatorState::Describe(RecordFields<AnimatorState>& fields) {
  // The motion is checked against the first and last enum values, so a motion added after Excited
  // needs this upper bound moved.
  fields.Field("name", &AnimatorState::name)
      .Field("motion", &AnimatorState::motion,
             fieldchecks::EnumBetween(AnimatorMotion::Still, AnimatorMotion::Excited))
      .Field("length", &AnimatorState::length)
      .Field("speed", &AnimatorState::speed)
      .Field("speedParameter", &AnimatorState::speedParameter)
      .Field("loop", &AnimatorState::loop)
      .Field("next", &AnimatorState::next)
      .Field("events", &AnimatorState::events);
}

void AnimatorTransition::Describe(RecordFields<AnimatorTransition>& fields) {
  fields.Field("from", &AnimatorTransition::from)
      .Field("to", &AnimatorTransition::to)
      .Field("trigger", &AnimatorTransition::trigger)
      .Field("boolParameter", &AnimatorTransition::boolParameter)
      .Field("boolValue", &AnimatorTransition::boolValue);
}

void AnimatorLayer::Describe(RecordFields<AnimatorLayer>& fields) {
  fields.Field("name", &AnimatorLayer::name)
      .Field("weight", &AnimatorLayer::weight)
      .Field("defaultState", &AnimatorLayer::defaultState)
      .Field("states", &AnimatorLayer::states)
      .Field("transitions", &AnimatorLayer::transitions);
}

// The pointer leads into `states` and is invalid once that vector grows or is reassigned.
const AnimatorState* AnimatorLayer::FindState(const std::string& stateName) const {
  const int index = StateIndex(stateName);
  return index < 0 ? nullptr : &states[index];
}

// Compares names exactly, including case; with duplicates the first one wins and the others cannot
// be reached by name.
int AnimatorLayer::StateIndex(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
