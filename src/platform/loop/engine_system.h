#pragma once
// A facility that takes part in the frame loop (physics, navigation, tweens, cameras, audio ...).
// The engine creates one of each kind on first use and calls its phases in frame order.

namespace engine {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Each fixed step (0.02 s of game time) before the components' FixedUpdate.
  virtual void OnFixedStep(float /*fixedDeltaTime*/) {}
  // After the pending Starts and fixed steps, before the components' Update (input, agents).
  virtual void OnBeforeUpdate() {}
  // After Update and routines: tweens and delayed calls.
  virtual void OnAfterRoutines() {}
  // Late work (cameras follow what moved).
  virtual void OnLateUpdate() {}
  // Drawing, when a backend is attached.
  virtual void OnRender() {}
  // After the end-of-frame waits, before destroyed objects go.
  virtual void OnEndOfFrame() {}
  // The application went to the background (true) or came back; no frames run in between.
  virtual void OnApplicationPause(bool /*paused*/) {}
  // Lower runs first within a phase.
  virtual int order() const { return 0; }
};

}  // namespace engine
