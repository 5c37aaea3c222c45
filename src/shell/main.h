#pragma once
// The level loop: loads one level at a time, hands it the full-screen input handler, waits until it
// is completed or dead, shows the level-complete picture for 1.5 seconds after a win and advances the
// stored level index ("levelIndex"), then loads the next level. A death replays the same index.
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "shell/full_screen_input_handler.h"
#include "shell/level.h"
#include "shell/main_ui.h"

class Main : public engine::Component {
 public:
  engine::Ref<MainUi> mainUi;
  engine::Ref<Tovax::FullScreenInputHandler> inputHandler;
  std::vector<engine::Ref<Level>> levelList;

  // Run-time: the level now loaded, and the number of levels completed so far.
  engine::Ref<Level> level;
  int levelIndex = 0;

  static constexpr const char* levelIndexKey = "levelIndex";
  static constexpr const char* kNoLevelMessage = "レベルがないよ!";
  static constexpr const char* kChildLevelWarning = "Mainの子に置いてあるレベルを使います。";
  static constexpr double kCompletePictureSeconds = 1.5;

  void Start() override;
  // Controls for a debug overlay: win or lose the current level.
  void LevelComplete();
  void LevelReset();

 private:
  engine::Routine CoGameLoop();
  engine::Routine CoLevel();
  void LoadLevel();
  Level& InstantiateFromList();
};
