#pragma once
// The authored shape of an animator: layers of named states with their procedural motion, timed
// events and transitions on trigger or bool parameters.
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"

namespace engine {

// The procedural motion a state shows (the renderer draws it from the animator's pose).
enum class AnimatorMotion {
  Still = 0,      // no motion
  Idle = 1,       // slow breathing bob
  Walk = 2,       // limb swing
  Run = 3,        // wide limb swing, forward lean, bounce
  Attack = 4,     // working arm raised and brought down; the strike is at the middle of the cycle
  Cry = 5,        // head down, hands to the face, sobbing
  Angry = 6,      // fists, stamping shake
  Surprised = 7,  // arms thrown up
  Excited = 8,    // jumping and cheering
};

// A call made when the state's cycle passes `time` (0..1 of the cycle) on a layer with weight above 0.
struct AnimationEvent {
  float time = 0;
  std::string function;
  static void Describe(RecordFields<AnimationEvent>& fields);
};

struct AnimatorState {
  std::string name;
  AnimatorMotion motion = AnimatorMotion::Idle;
  float length = 1;  // seconds per cycle at speed 1
  float speed = 1;
  // When set, the cycle rate is also multiplied by this float parameter ("moveSpeed").
  std::string speedParameter;
  bool loop = true;
  // For a state that does not loop: the state played when its one cycle is over (none: it holds).
  std::string next;
  std::vector<AnimationEvent> events;
  static void Describe(RecordFields<AnimatorState>& fields);
};

// Switches a layer to `to` when its current state is `from` (empty: any state) and the condition
// holds: the trigger `trigger` is set (it is consumed), or the bool `boolParameter` equals `boolValue`.
struct AnimatorTransition {
  std::string from;
  std::string to;
  std::string trigger;
  std::string boolParameter;
  bool boolValue = true;
  static void Describe(RecordFields<AnimatorTransition>& fields);
};

struct AnimatorLayer {
  std::string name;
  float weight = 1;          // the base layer (index 0) always counts as 1
  std::string defaultState;  // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  static void Describe(RecordFields<AnimatorLayer>& fields);

  const AnimatorState* FindState(const std::string& stateName) const;
  int StateIndex(const std::string& stateName) const;  // -1 when absent
};

}  // namespace engine
