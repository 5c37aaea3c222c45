// The cut that ends a staged shot.
#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene.h"
#include "promo/movie_cut.h"
#include "shell/level.h"

namespace {

TEST(MovieCutTest, EndsItsShotAfterItsLengthAsAWinOrARetake) {
  // A new engine for each pass keeps the first shot's result away from the second.
  for (bool retake : {false, true}) {
    SCOPED_TRACE(retake ? "retake" : "next shot");
    engine::Engine engine;
    auto& shot = engine.scene().CreateGameObject("Shot");
    auto& level = shot.AddComponent<Level>();
    auto& cut = engine.scene().CreateGameObject("Cut", &shot.transform()).AddComponent<MovieCut>();
    // With a length of 3 the two runs bracket the cut: nothing at 2.9 s, finished by 3.1 s.
    cut.length = 3;
    cut.retake = retake;
    engine.RunSeconds(2.9);
    EXPECT_FALSE(level.Completed() || level.Dead());
    engine.RunSeconds(0.2);
    EXPECT_EQ(level.Completed(), !retake);
    EXPECT_EQ(level.Dead(), retake);
  }
}

TEST(MovieCutTest, CutOutsideAShotIsReported) {
  engine::Engine engine;
  engine.scene().CreateGameObject("Loose").AddComponent<MovieCut>();
  // The capture opens after the component is added, so the report has to come from the frame that
  // follows.
  engine::LogCapture log;
  engine.RunFrames(1);
  EXPECT_TRUE(log.Contains("Loose: no Level"));
}

}  // namespace
