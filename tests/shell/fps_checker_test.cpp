// The frame-rate meter: the mean of per-frame rates over each interval, shown with two decimals.
#include "shell/fps_checker.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"

namespace {

class FpsCheckerTest : public testing::Test {
 protected:
  FpsCheckerTest() {
    auto& object = engine.scene().CreateGameObject("Fps");
    text = &object.AddComponent<engine::UIText>();
    checker = &object.AddComponent<FpsChecker>();
    checker->text.Reset(text);
  }
  engine::Engine engine;
  engine::UIText* text = nullptr;
  FpsChecker* checker = nullptr;
};

TEST_F(FpsCheckerTest, SteadySixtyFramesShowSixty) {
  engine.RunFrames(1);
  EXPECT_EQ(text->text, "60.00");  // the first frame already shows a value
  engine.RunFrames(30);
  EXPECT_EQ(text->text, "60.00");
}

TEST_F(FpsCheckerTest, TheShownValueIsTheMeanOfTheIntervalsRates) {
  engine.Frame(1.0f / 60);
  // An interval of 0.1 s: three frames of 1/40 s leave it open, a frame of 1/20 s closes it.
  for (int i = 0; i < 3; ++i) engine.Frame(1.0f / 40);
  EXPECT_EQ(text->text, "60.00");
  engine.Frame(1.0f / 20);
  EXPECT_EQ(text->text, "35.00");  // (3 × 40 + 20) / 4
}

// The settings panel stops the game clock; the meter goes on showing the frames drawn.
TEST_F(FpsCheckerTest, AStoppedGameClockStillShowsTheRealRate) {
  engine.RunFrames(1);
  engine::Time::SetTimeScale(0);
  for (int i = 0; i < 20; ++i) engine.Frame(1.0f / 30);
  EXPECT_EQ(text->text, "30.00");
  EXPECT_TRUE(std::isfinite(checker->fps()));
  engine::Time::SetTimeScale(1);
}

}  // namespace
