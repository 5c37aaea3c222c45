// The staged female actor's "Break" cue.
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/scene.h"
#include "promo/promotional_female_a.h"

namespace {

// Runs the same cue at normal and at half speed. If the wait used real time, the second case would
// play it far too early, before its first check.
TEST(PromotionalFemaleATest, BreaksWithHerEffectAfterOnePointSevenSecondsOfGameTime) {
  struct Case {
    float timeScale;
    double before;  // real seconds at which nothing has happened yet
    double after;   // real seconds by which the cue has played
  };
  // The cue is due after 1.7 s of game time, which is 1.7 / 0.5 = 3.4 real seconds at half speed.
  // Each pair of times leaves 0.05 s on either side.
  for (const Case& c : {Case{1, 1.65, 1.75}, Case{0.5f, 3.35, 3.45}}) {
    SCOPED_TRACE("time scale " + std::to_string(c.timeScale));
    engine::Engine engine;
    // The scale is set before any frame runs, so the whole wait passes at that speed.
    engine::Time::SetTimeScale(c.timeScale);
    auto& actor = engine.scene().CreateGameObject("Female");
    auto& animator = actor.AddComponent<engine::Animator>();
    engine::AnimatorLayer base;
    base.name = "Base";
    engine::AnimatorState idle, dance;
    idle.name = "Idle";
    dance.name = "Break";
    dance.motion = engine::AnimatorMotion::Excited;
    base.states = {idle, dance};
    animator.layers = {base};
    auto& effect =
        engine.scene().CreateGameObject("Sparkle", &actor.transform()).AddComponent<engine::ParticleSystem>();
    auto& female = actor.AddComponent<PromotionalFemale_A>();
    female.animator.Reset(&animator);
    female.ps.Reset(&effect);

    engine.RunSeconds(c.before);
    EXPECT_NE(animator.GetCurrentStateName(), "Break");
    EXPECT_FALSE(effect.isPlaying());
    // Only the remaining 0.1 s is run, because the engine is already at `before`.
    engine.RunSeconds(c.after - c.before);
    EXPECT_EQ(animator.GetCurrentStateName(), "Break");
    EXPECT_TRUE(effect.isPlaying());
  }
}

}  // namespace
