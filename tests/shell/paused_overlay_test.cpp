// The village's paused layer: shown, in the player's language, as soon as the application pauses
// (no frame runs then), gone when it resumes.
#include "shell/paused_overlay.h"

#include <gtest/gtest.h>

#include "platform/ui/ui_text.h"
#include "settings/player_settings.h"
#include "world/village_session.h"

namespace {

TEST(PausedOverlayTest, ShowsWhilePausedAndGoesOnResume) {
  PlayerSettings::Current().SetLanguageOverride(Language::Japanese);
  VillageSession session;
  session.Start();
  session.RunFrames(2);
  PausedOverlay* paused = session.engine().scene().FindObjectOfType<PausedOverlay>();
  ASSERT_NE(paused, nullptr);
  EXPECT_FALSE(paused->shown());
  session.engine().SetApplicationPaused(true);
  EXPECT_TRUE(paused->shown()) << "at once: no frame runs while paused";
  const engine::UIText* title = paused->overlay->GetComponentInChildren<engine::UIText>();
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "一時停止中");
  session.engine().SetApplicationPaused(false);
  EXPECT_FALSE(paused->shown());
  PlayerSettings::Current().SetLanguageOverride(std::nullopt);
}

}  // namespace
