#pragma once
// One level of the level loop: it hands itself and the full-screen input handler to its player and
// reports whether it was won or lost. A level object is used for one attempt; the flags never clear.
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class LevelPlayer;
namespace Tovax {
class FullScreenInputHandler;
}

class Level : public engine::Component {
 public:
  engine::Ref<LevelPlayer> player;

  bool Completed() const { return completed_; }
  bool Dead() const { return dead_; }

  // Called right after the level becomes current.
  void Init(Tovax::FullScreenInputHandler* inputHandler);
  // Ends as soon as the level is completed or dead (checked at once, then once a frame); also ends
  // when the level object is destroyed.
  engine::Routine CoLevel();
  void Complete() { completed_ = true; }
  void Death() { dead_ = true; }

 private:
  bool completed_ = false;
  bool dead_ = false;
};
