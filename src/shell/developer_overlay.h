#pragma once
// The developer overlay that the hidden command opens: a panel of buttons that add resources of
// every kind, jump a level, win the current level and show or hide the frame-rate meter.
#include <cstdint>

#include "platform/scene/game_object.h"

class Main;
class WorldManager;
namespace Tovax {
class HiddenCommand;
}

enum class DeveloperAction : std::int32_t {
  AddResources = 0,
  LevelUp = 1,
  CompleteLevel = 2,
  ToggleFps = 3,
  Close = 4,
};

class DeveloperOverlay : public engine::Component {
 public:
  engine::Ref<Tovax::HiddenCommand> hiddenCommand;
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::GameObject> fpsDisplay;
  engine::Ref<Main> main;
  std::int32_t resourcesPerPress = 20;

  void Start() override;
  void Toggle();
  void Run(DeveloperAction action);
  bool isOpen() const { return panel && panel->activeSelf(); }

 private:
  void LevelUp(WorldManager& world);
};
