// Footsteps of the packaged player character: one per footfall of the run cycle while it runs, none
// while it stands.
#include "sound/player_footsteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "village/player.h"

namespace {

// The player template on a wide ground (layer 8, the template's ground layers), steered by the
// arrow keys through a joystick.
class PlayerFootstepsTest : public ::testing::Test {
 protected:
  PlayerFootstepsTest() {
    auto& ground = engine_.scene().CreateGameObject("Ground");
    ground.layer = 8;
    ground.transform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<engine::BoxCollider>().size = {200, 1, 200};
    auto& stick = engine_.scene().CreateGameObject("Joystick").AddComponent<engine::Joystick>();
    engine::GameObject& body = engine_.scene().Instantiate(
        engine::SceneLoader::LoadTemplate(engine_, "templates/village/player.json"));
    body.transform().SetPosition({0, 0.05f, 0});
    body.GetComponent<Player>()->joystick.Reset(&stick);
    steps_ = body.GetComponent<PlayerFootsteps>();
    animator_ = body.GetComponentInChildren<engine::Animator>();
  }
  ~PlayerFootstepsTest() override { engine::Input::FeedReleaseAll(); }

  // Footstep sources that started at this moment of the game clock.
  std::vector<engine::AudioSource*> StartedNow() const {
    std::vector<engine::AudioSource*> started;
    for (const auto& slot : steps_->audioPlayer()->seAudioSources())
      if (slot && slot->isPlaying() && slot->time() == 0) started.push_back(slot.get());
    return started;
  }
  bool AnyPlaying() const {
    for (const auto& slot : steps_->audioPlayer()->seAudioSources())
      if (slot && slot->isPlaying()) return true;
    return false;
  }
  struct Step {
    std::string name;
    float volume;
    float pitch;
  };
  // Runs `seconds` of 1/60 s frames; the frames in which a step started, and the steps as they began
  // (the sources are reused, so they are read at once).
  std::vector<int> StepFrames(double seconds, std::vector<Step>* steps = nullptr) {
    std::vector<int> frames;
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      engine_.Frame(1.0f / 60.0f);
      for (engine::AudioSource* source : StartedNow()) {
        frames.push_back(frame);
        if (steps) steps->push_back({source->gameObject().name, source->volume(), source->pitch()});
      }
    }
    return frames;
  }

  engine::Engine engine_;
  PlayerFootsteps* steps_ = nullptr;
  engine::Animator* animator_ = nullptr;
};

TEST_F(PlayerFootstepsTest, StepsFollowTheRunCycleAndStopWhenTheCharacterStands) {
  ASSERT_NE(steps_, nullptr);
  ASSERT_NE(animator_, nullptr);
  engine::LogCapture log;
  EXPECT_TRUE(StepFrames(1.0).empty()) << "standing makes no steps";
  ASSERT_NE(steps_->audioPlayer(), nullptr);

  engine::Input::FeedKey(engine::KeyCode::UpArrow, true);
  float tableVolume = 0;
  for (const auto& entry : steps_->soundMasterData->list())
    if (entry.id() == Sound::SE_FootStepGrass) tableVolume = entry.volume();
  ASSERT_GT(tableVolume, 0);
  std::vector<Step> heard;
  const std::vector<int> frames = StepFrames(2.0, &heard);
  ASSERT_TRUE(animator_->IsInState("Run"));
  // A footfall as the run starts, then two per cycle of the run, however fast the cycle turns.
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.front(), 0) << "the first step comes with the first running frame";
  EXPECT_EQ(static_cast<int>(frames.size()),
            1 + static_cast<int>(std::floor(2 * animator_->GetNormalizedTime())));
  ASSERT_GE(frames.size(), 4u);
  EXPECT_EQ(steps_->stepCount(), static_cast<int>(frames.size()));
  for (size_t i = 1; i < frames.size(); ++i)
    EXPECT_GE(frames[i] - frames[i - 1], 10) << "steps are spaced by the run, not by the frames";
  for (size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].name, "SE: SE_FootStepGrass");
    EXPECT_FLOAT_EQ(heard[i].volume, tableVolume * steps_->volume) << "the table's volume times the soft one";
    EXPECT_FLOAT_EQ(heard[i].pitch,
                    i % 2 == 0 ? PlayerFootsteps::kLeftFootPitch : PlayerFootsteps::kRightFootPitch);
  }

  engine::Input::FeedKey(engine::KeyCode::UpArrow, false);
  EXPECT_TRUE(StepFrames(1.0).empty()) << "no step once the character stands";
  EXPECT_TRUE(animator_->IsInState("Idle"));
  EXPECT_FALSE(AnyPlaying()) << "the last step has rung out";
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning), std::vector<std::string>{});
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), std::vector<std::string>{});
}

TEST(PlayerFootstepsAlone, TheEventIsTakenWithoutATableAndOtherEventsAreLeftToOthers) {
  engine::Engine engine;
  auto& steps = engine.scene().CreateGameObject("Player").AddComponent<PlayerFootsteps>();
  engine::LogCapture log;
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains("has no sound table"));
  EXPECT_TRUE(steps.OnAnimationEvent(PlayerFootsteps::kFootStepEvent));
  EXPECT_FALSE(steps.OnAnimationEvent("PlayHitParticle"));
  EXPECT_EQ(steps.stepCount(), 0);
  EXPECT_TRUE(engine.scene().FindObjectsOfType<engine::AudioSource>(true).empty());
}

}  // namespace
