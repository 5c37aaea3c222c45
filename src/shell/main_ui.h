#pragma once
// Holder of the level loop's user interface.
#include "platform/scene/component.h"
#include "shell/level_complete.h"

class MainUi : public engine::Component {
 public:
  engine::Ref<Tovax::HyperCasual::LevelComplete> levelComplete;

  Tovax::HyperCasual::LevelComplete* LevelComplete() const { return levelComplete.get(); }
};
