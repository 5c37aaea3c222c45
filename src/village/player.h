#pragma once
// The player controller.
#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

class Level;
namespace Tovax {
class FullScreenInputHandler;
}

class Player : public engine::Component {
 public:
  // Called by the level right after it becomes current.
  void init(Level* lv, Tovax::FullScreenInputHandler* ih);

  engine::Ref<Level> level;
  engine::Ref<Tovax::FullScreenInputHandler> inputHandler;
  engine::Vector2 beforePointer{0};
};
