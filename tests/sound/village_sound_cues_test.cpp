// The village's event sounds on a small world: a chime per completed craft step, a flip when a
// house bursts, a snip when a disruption object is smashed; each once, and nothing else.
#include "village/village_sound_cues.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "sound/sound_test_support.h"
#include "village/disruption_object.h"
#include "world/mini_world.h"

namespace {

using sound_testing::Clip;
using Info = SoundMasterData::GameAudioInfo;

// Values are copied out of the source at the moment of starting, because the source itself goes on
// changing.
struct Started {
  std::string name;
  float pitch;
  float volume;
};

class VillageSoundCuesTest : public ::testing::Test {
 protected:
  // The craft built here has two steps that take three and then two payments. The cues get their
  // table and volume before the world begins, since a component that starts without a table
  // creates no player and hears nothing.
  VillageSoundCuesTest() {
    parts = world.AddArea({0, 0, 0}, 1, 10, {{3, 5}, {2, 8}});
    cues = &world.scene().CreateGameObject("Sound").AddComponent<VillageSoundCues>();
    cues->soundMasterData = sound_testing::Table({Info(Sound::SE_CompletedCraft, Clip("chime", 0.5), 1.0f),
                                                  Info(Sound::SE_Flip, Clip("flip", 0.4), 0.9f),
                                                  Info(Sound::SE_Cut, Clip("cut", 0.25), 0.5f)});
    // A factor other than 1 shows that it is applied on top of the table: the flip is heard at 0.9
    // × 0.8 = 0.72.
    cues->volume = 0.8f;
    world.Begin();
  }

  // The effects that started at this very moment of the game clock.
  std::vector<Started> StartedNow() const {
    // A playing source whose time is still 0 started after the clock last advanced. The answer
    // holds only until the next frame, so callers must ask at once.
    std::vector<Started> started;
    for (const auto& slot : cues->audioPlayer()->seAudioSources())
      if (slot && slot->isPlaying() && slot->time() == 0)
        started.push_back({slot->gameObject().name, slot->pitch(), slot->volume()});
    return started;
  }
  // Steps 1/60 s frames for `seconds`, collecting every effect started; `onFrame` runs after each.
  std::vector<Started> Listen(double seconds, const std::function<void()>& onFrame = nullptr) {
    std::vector<Started> heard;
    // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
    // one: 0.5 seconds is 30 frames.
    for (int frame = 0; frame < static_cast<int>(seconds * 60 + 0.5); ++frame) {
      world.engine().Frame(1.0f / 60.0f);
      // Effects are collected before onFrame runs, but the clock has not moved in between, so the
      // callback can still see the same ones through StartedNow.
      for (const Started& s : StartedNow()) heard.push_back(s);
      if (onFrame) onFrame();
    }
    return heard;
  }

  // Declared before the world, so the folder exists when the world is built and outlives it.
  TempDataFolder folder;
  MiniWorld world{{20, 250, 500, 1000}};
  MiniWorld::AreaParts parts{};
  VillageSoundCues* cues = nullptr;
};

TEST_F(VillageSoundCuesTest, EachCompletedCraftStepChimesOnceAndTheLastOneHigher) {
  CraftTask& craft = *parts.craft;
  craft.EnabledModel(true);
  craft.DisplayCraft();
  world.inventory->CropHarvestLargeCallback(CropType::Coin, 10);
  struct Payment {
    const char* what;
    double waitBefore;
    std::optional<float> chimePitch;
  };
  // Of seven attempts five are accepted, 3 + 2, and just the third and the sixth complete a step.
  // The 2.1 second waits outlast the pause after a step, so the last refusal is due to the craft
  // being finished and not to the pause.
  const Payment payments[] = {
      {"first of three for step one", 0, std::nullopt},
      {"second of three", 0, std::nullopt},
      {"third: step one is built", 0, 1.0f},
      {"during the pause after a step: refused", 0, std::nullopt},
      {"first of two for the last step", 2.1, std::nullopt},
      {"second: the rebuild is finished", 0, VillageSoundCues::kFinishedCraftPitch},
      {"after the end: refused", 2.1, std::nullopt},
  };
  for (const Payment& payment : payments) {
    world.engine().RunSeconds(payment.waitBefore);
    // One frame always passes before a payment. Without it the clock could stand still between two
    // attempts, and the chime of the previous one would be counted again.
    world.engine().RunFrames(1);
    craft.TryUnlock();
    const std::vector<Started> started = StartedNow();
    if (!payment.chimePitch) {
      EXPECT_TRUE(started.empty()) << payment.what;
      continue;
    }
    ASSERT_EQ(started.size(), 1u) << payment.what;
    EXPECT_EQ(started[0].name, "SE: SE_CompletedCraft") << payment.what;
    EXPECT_FLOAT_EQ(started[0].pitch, *payment.chimePitch) << payment.what;
    EXPECT_FLOAT_EQ(started[0].volume, 1.0f * 0.8f) << payment.what;
  }
  // The refused payments have not pushed the step past the end.
  EXPECT_EQ(craft.GetCurrentStep(), craft.StepCount());
}

TEST_F(VillageSoundCuesTest, AHouseFlipsOnceInTheFrameItBursts) {
  House& house = *parts.house;
  world.manager->AddExp(20, false);  // past the guard of the last hit points
  house.TryAttackHouse(10);
  ASSERT_EQ(house.GetCurrentHp(), 0);
  EXPECT_TRUE(StartedNow().empty()) << "the last hit alone makes no flip";

  engine::GameObject& body = house.houseObject->gameObject();
  bool wasStanding = true;
  // Both frame numbers come from the same counter, which starts at 1 with the first frame; -1
  // means not seen yet.
  int burstFrame = -1, frame = 0, flipFrame = -1;
  std::vector<Started> heard = Listen(4.0, [&] {
    ++frame;
    // The burst is the frame in which the body turns from active to inactive, so the previous
    // state is kept and updated after the test.
    if (wasStanding && !body.activeSelf()) burstFrame = frame;
    wasStanding = body.activeSelf();
    if (flipFrame < 0 && !StartedNow().empty()) flipFrame = frame;
  });
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, "SE: SE_Flip");
  EXPECT_FLOAT_EQ(heard[0].pitch, 1.0f);
  EXPECT_FLOAT_EQ(heard[0].volume, 0.9f * 0.8f);
  ASSERT_GT(burstFrame, 0) << "the body burst within the four seconds";
  EXPECT_EQ(flipFrame, burstFrame);
}

TEST_F(VillageSoundCuesTest, ASmashedDisruptionObjectSnipsOnceAndOtherAngerStaysQuiet) {
  auto& rockObject = world.scene().CreateGameObject("Rock");
  auto& rock = rockObject.AddComponent<DisruptionObject>();
  auto& intact = world.scene().CreateGameObject("Intact", &rockObject.transform());
  rock.currentObject.Reset(&intact);
  rock.speachBalloon.Reset(&world.scene().CreateGameObject("Balloon"));
  auto& task = world.scene().CreateGameObject("FilledTask");

  rock.StartRoutine(rock.DestroyObject());
  bool snippedBeforeSmash = false;
  // Half a second is 30 frames, and the smash falls near the twelfth, so the stretch covers the
  // time before and after it. The callback notes a sound heard while the intact object is still
  // active.
  std::vector<Started> heard = Listen(0.5, [&] {
    if (intact.activeSelf() && !StartedNow().empty()) snippedBeforeSmash = true;
  });
  EXPECT_FALSE(intact.activeSelf()) << "smashed 0.2 s after the touch";
  EXPECT_FALSE(snippedBeforeSmash);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_EQ(heard[0].name, "SE: SE_Cut");
  EXPECT_FLOAT_EQ(heard[0].volume, 0.5f * 0.8f);

  rock.StartRoutine(rock.DestroyObject());  // touched again while smashed: nothing happens
  // The event also carries anger that has nothing to do with obstacles. This transform has no
  // DisruptionObject and the next call passes null; the listener has to cope with both and stay
  // quiet.
  world.manager->OnDisplayedAngry.Invoke(&task.transform(), 3);  // a filled task's anger
  world.manager->OnDisplayedAngry.Invoke(nullptr, 3);
  EXPECT_TRUE(StartedNow().empty());
  EXPECT_TRUE(Listen(2.0).empty()) << "the obstacle's later experience gain makes no sound either";
}

TEST_F(VillageSoundCuesTest, StopsListeningWhenDestroyed) {
  // The craft and house events are static and may have other listeners, so the test checks that
  // each count falls by one and not that it reaches a fixed number.
  const size_t crafts = CraftTask::OnStepCompleted.count(), bursts = House::OnBurst.count(),
               angers = world.manager->OnDisplayedAngry.count();
  // The counts are unsigned, so subtracting 1 from 0 would wrap to a huge value; these checks stop
  // the test first.
  ASSERT_GE(crafts, 1u);
  ASSERT_GE(bursts, 1u);
  ASSERT_GE(angers, 1u);
  world.scene().Destroy(cues->gameObject());
  // A frame runs so that the destruction has taken effect before the listeners are counted.
  world.engine().RunFrames(1);
  EXPECT_EQ(CraftTask::OnStepCompleted.count(), crafts - 1);
  EXPECT_EQ(House::OnBurst.count(), bursts - 1);
  EXPECT_EQ(world.manager->OnDisplayedAngry.count(), angers - 1);
}

TEST(VillageSoundCuesAlone, WithoutATableOrWorldItSaysSoAndListensToNothing) {
  engine::Engine engine;
  const size_t crafts = CraftTask::OnStepCompleted.count();
  auto& cues = engine.scene().CreateGameObject("Sound").AddComponent<VillageSoundCues>();
  // Captures from before the first frame, which is when the component starts and reports the
  // missing table.
  engine::LogCapture log;
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains("has no sound table"));
  EXPECT_EQ(cues.audioPlayer(), nullptr);
  EXPECT_EQ(CraftTask::OnStepCompleted.count(), crafts);

  // The first component stays in the scene. The count rising by exactly one therefore also shows
  // that it has not begun to listen later.
  auto& withTable = engine.scene().CreateGameObject("Sound2").AddComponent<VillageSoundCues>();
  withTable.soundMasterData = sound_testing::Table({Info(Sound::SE_Flip, Clip("flip", 0.4))});
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains("no world manager"));
  EXPECT_EQ(CraftTask::OnStepCompleted.count(), crafts + 1) << "crafts and houses are still heard";
}

}  // namespace
