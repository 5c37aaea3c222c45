#pragma once
// Animation state of a figure: float, int, bool and trigger parameters, layers of states played by
// name, layer weights, state transitions, timed events and the procedural pose the renderer draws.
//
// Playing the state that already plays on its layer does not restart it. A layer above the base
// one holds still while its weight is 0 and starts its state from the beginning when its weight
// rises above 0, so that work motions (and their events) begin when they are switched on.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/anim/animator_pose.h"
#include "platform/scene/component.h"

namespace engine {

class Animator : public Component {
 public:
  std::vector<AnimatorLayer> layers;
  float speed = 1;  // overall playback rate

  void OnEnable() override;
  void OnDisable() override;

  // Parameters. Unknown names read 0 / false; setting one creates it.
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetInteger(const std::string& name, int value) { integers_[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  // A trigger stays set until a transition consumes it or it is reset.
  void SetTrigger(const std::string& name) { triggers_.insert(name); }
  void ResetTrigger(const std::string& name) { triggers_.erase(name); }
  bool GetTrigger(const std::string& name) const { return triggers_.count(name) > 0; }

  // Plays `state` on `layer`, or on the first layer that has it when `layer` is -1. An unknown state
  // is reported as a warning naming the object.
  void Play(const std::string& state, int layer = -1);
  void SetLayerWeight(int layer, float weight);
  float GetLayerWeight(int layer) const;
  int layerCount() const { return static_cast<int>(layers.size()); }

  // Current state of a layer ("" for a layer without states).
  std::string GetCurrentStateName(int layer = 0) const;
  bool IsInState(const std::string& state, int layer = 0) const {
    return GetCurrentStateName(layer) == state;
  }
  // Cycles played by the current state of a layer (1.5: half way through its second cycle).
  double GetNormalizedTime(int layer = 0) const;

  // Advances the layers by `deltaTime` seconds (the animation system calls it once a frame).
  void Advance(float deltaTime);
  const AnimatorPose& pose() const { return pose_; }

  static constexpr float kCrossFadeSeconds = 0.15f;

 private:
  struct LayerRun {
    int state = -1;
    double phase = 0;  // cycles since the state started
    float fadeElapsed = kCrossFadeSeconds;
    AnimatorPose fadeFrom;
    AnimatorPose lastPose;
  };

  void SyncLayers() const;
  void Enter(int layer, int state);
  void ApplyTransitions(int layer);
  void AdvanceLayer(int layer, float deltaTime);
  void FireEvents(const AnimatorState& state, double from, double to);
  void SendEvent(const std::string& function);
  float StateRate(const AnimatorState& state) const;
  AnimatorPose LayerPose(int layer) const;

  std::map<std::string, float> floats_;
  std::map<std::string, int> integers_;
  std::map<std::string, bool> bools_;
  std::set<std::string> triggers_;
  mutable std::vector<LayerRun> runs_;
  std::set<std::string> unhandledEvents_;
  AnimatorPose pose_;
};

}  // namespace engine
