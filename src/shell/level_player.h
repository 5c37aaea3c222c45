#pragma once
// The player as the level loop sees it: the level that becomes current hands itself and the full-screen
// input handler to its player. The village's player implements it.
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class Level;
namespace Tovax {
class FullScreenInputHandler;
}

class LevelPlayer : public engine::Component {
 public:
  // The level that made this player current.
  engine::Ref<Level> level;

  // Called by the level right after it becomes current.
  virtual void init(Level* lv, Tovax::FullScreenInputHandler* ih) = 0;
};
