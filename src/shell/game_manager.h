#pragma once
// The second level driver: a small state machine that loads the current stage's level from a table of
// level templates, plays it until the level reports that it was won or lost, shows the result picture
// and after 4 seconds of real time loads the next stage (after a win) or the same one again (after a
// loss). Each state has an entry action that runs once; the state changes inside these actions.
#include <array>
#include <cstdint>
#include <functional>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "shell/common_level_table.h"
#include "shell/full_screen_input_handler.h"
#include "shell/level.h"

namespace APP::Scripts::InGame {

enum class State : std::int32_t {
  IDLE = 0,    // load the stage's level
  PLAY = 1,    // the level is being played
  LOSE = 2,    // the level was lost
  VICTRY = 3,  // the level was won
  NONE = 4,    // nothing runs
};

class GameManager : public engine::Component {
 public:
  static constexpr float kResultSeconds = 4;
  // A missing level template is tried again every frame; its warning repeats at most this often.
  static constexpr double kMissingTemplateWarningSeconds = 5;

  // Authored
  engine::Ref<Common::LevelTable> levelTable;
  engine::Ref<engine::Image> victoryImage;
  engine::Ref<engine::Image> loseImage;
  engine::Ref<Tovax::FullScreenInputHandler> fullScreenInputHandler;

  // Run-time
  State currentState = State::IDLE;
  std::array<bool, 4> onEnter{};  // per state IDLE..VICTRY: its entry action has run
  std::int32_t stageIndex = 0;
  engine::Ref<Level> currentGameContainer;

  void Update() override;

  // Shows `image` growing from half size and hides it at (duration - 0.5) seconds, kept within 0.5 to 10.
  static void DisplayResultUI(engine::Image* image, float duration);
  static float ResultHideTime(float duration);

 private:
  void GameIdleState();
  void GameOnPlayState();
  void GameOnLoseState();
  void GameOnVictoryState();

  // Runs `action` unless the state's entry action has run already; the flag is set only when the action
  // reports that it finished (a failed level load is tried again in the next frame).
  void OnAction(State state, const std::function<bool()>& action);
  void InitFlag() { onEnter.fill(false); }

  bool LoadStageLevel();
  bool ShowResultThenLoad(engine::Image* image, bool advanceStage);
  void FinishResult(bool advanceStage);
  bool MissingTemplateWarningDue();

  double nextMissingWarningTime_ = 0;
  bool missingTableReported_ = false;
};

}  // namespace APP::Scripts::InGame
