/*
 * Update runs the handler of the current state once per frame, and a state set by a handler is
 * handled in the next Update. The idle entry action loads a level and moves on to play, where the
 * level's flags choose the win or loss state. The entry action of either result state starts the
 * picture and a delayed call, and that call clears the entry flags, destroys the level and returns
 * to idle. Clearing the flags is what lets every entry action run again in the next round.
 */
#include "shell/game_manager.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/tween/tweens.h"

namespace APP::Scripts::InGame {

VILLAGE_COMPONENT_NAMED(GameManager, "GameManager", fields) {
  fields.Field("levelTable", &GameManager::levelTable)
      .Field("victoryImage", &GameManager::victoryImage)
      .Field("loseImage", &GameManager::loseImage)
      .Field("fullScreenInputHandler", &GameManager::fullScreenInputHandler);
}

void GameManager::Update() {
  switch (currentState) {
    case State::IDLE:
      GameIdleState();
      break;
    case State::PLAY:
      GameOnPlayState();
      break;
    case State::LOSE:
      GameOnLoseState();
      break;
    case State::VICTRY:
      GameOnVictoryState();
      break;
    case State::NONE:
      break;
  }
}

void GameManager::OnAction(State state, const std::function<bool()>& action) {
  // There are four flags, so NONE (4) has no slot; the handlers pass only IDLE to VICTRY.
  bool& entered = onEnter[static_cast<size_t>(state)];
  if (entered) return;
  if (action && !action()) return;
  entered = true;
}

void GameManager::GameIdleState() {
  OnAction(State::IDLE, [this] { return LoadStageLevel(); });
}

void GameManager::GameOnPlayState() {
  OnAction(State::PLAY, nullptr);
  // The level decides the outcome through its flags; a win counts first. A level that vanished during
  // play is replayed like a lost one.
  const Level* level = currentGameContainer.get();
  if (level && level->Completed())
    currentState = State::VICTRY;
  else if (!level || level->Dead())
    currentState = State::LOSE;
}

void GameManager::GameOnLoseState() {
  OnAction(State::LOSE, [this] { return ShowResultThenLoad(loseImage.get(), false); });
}

void GameManager::GameOnVictoryState() {
  OnAction(State::VICTRY, [this] { return ShowResultThenLoad(victoryImage.get(), true); });
}

// Returning false keeps the idle flag clear, so the load is tried again in the next frame. A
// missing table is logged once, a missing template through the timed warning.
bool GameManager::LoadStageLevel() {
  Common::LevelTable* table = levelTable.get();
  if (!table) {
    if (!missingTableReported_)
      engine::Log::Error("GameManager on " + gameObject().path() + ": levelTable is not set");
    missingTableReported_ = true;
    return false;
  }
  Level* prefab = table->LoadPrefab(stageIndex, MissingTemplateWarningDue());
  if (!prefab) return false;
  // The check above moves the warning time forward even when the template is found; resetting it
  // lets the next missing template warn at once.
  nextMissingWarningTime_ = 0;
  engine::GameObject& copy = engine::Engine::Current().scene().Instantiate(prefab->gameObject());
  Level* level = copy.GetComponent<Level>();
  currentGameContainer = level;
  level->Init(fullScreenInputHandler.get());
  currentState = State::PLAY;
  return true;
}

// Asking also books the next slot: a true answer at 12 s makes the answers false until 17 s.
bool GameManager::MissingTemplateWarningDue() {
  const double now = engine::Time::unscaledTime();
  if (now < nextMissingWarningTime_) return false;
  nextMissingWarningTime_ = now + kMissingTemplateWarningSeconds;
  return true;
}

// Returns true at once so that the entry action counts as done; the wait happens in the delayed
// call. That call uses the real-time clock, so a changed time scale does not stretch it.
bool GameManager::ShowResultThenLoad(engine::Image* image, bool advanceStage) {
  DisplayResultUI(image, kResultSeconds);
  engine::Tweens::DelayedCall(
      kResultSeconds, [this, advanceStage] { FinishResult(advanceStage); }, engine::TweenClock::Real)
      .SetTarget(*this);
  return true;
}

void GameManager::FinishResult(bool advanceStage) {
  // The flags must be clear before idle is entered, or LoadStageLevel would be skipped and the
  // machine would stay in idle.
  InitFlag();
  if (advanceStage) {
    stageIndex += 1;
    // With 3 stages, index 2 goes to 3 and wraps to 0. Without a table the count is 0, which also
    // gives stage 0.
    if (stageIndex >= (levelTable ? levelTable->GetMaxStageCount() : 0)) stageIndex = 0;
  }
  if (Level* level = currentGameContainer.get())
    engine::Engine::Current().scene().Destroy(level->gameObject());
  currentState = State::IDLE;
}

float GameManager::ResultHideTime(float duration) {
  // A duration of 4 gives 3.5 and 0.6 gives 0.5. The lower bound equals the length of the growth
  // tween, so the picture is not hidden before it has grown.
  return std::clamp(duration - 0.5f, 0.5f, 10.0f);
}

void GameManager::DisplayResultUI(engine::Image* image, float duration) {
  if (!image) return;
  // The callbacks run later, when the image may be gone, so they hold a reference and test it each
  // time.
  const engine::Ref<engine::Image> target(image);
  engine::Tweens::Sequence()
      .OnStart([target] {
        if (engine::Image* shown = target.get()) {
          shown->SetEnabled(true);
          shown->transform().SetLocalScale(engine::Vector3(0.5f));
        }
      })
      .Append(engine::Tweens::Scale(image->transform(), 1.3f, 0.5f).SetEase(engine::Ease::Linear))
      .InsertCallback(ResultHideTime(duration),
                      [target] {
                        if (engine::Image* shown = target.get()) shown->SetEnabled(false);
                      })
      .SetTarget(*image);
}

}  // namespace APP::Scripts::InGame
