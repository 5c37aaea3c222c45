// The village's interface laid out only where it changed, over real guided play (the first-minute
// hand, the joystick, the hint line, the bar and its level-up, the inventory column filling; under the
// sanitizer a shorter stretch without the level-up): after every frame a full layout moves nothing,
// while many frames lay out nothing.
#include <gtest/gtest.h>

#include <vector>

#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/screen.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_transform.h"
#include "play/autoplay_run.h"
#include "support/sanitizer.h"
#include "support/temp_data_folder.h"

namespace {

struct Placed {
  const engine::UITransform* rect;
  engine::Vector3 local;
  engine::Vector2 anchored;
  bool operator==(const Placed&) const = default;
};

std::vector<Placed> Snapshot(const engine::Scene& scene) {
  std::vector<Placed> placed;
  for (engine::Component* component : scene.liveComponents())
    if (component && !component->destroyRequested())
      if (auto* rect = component->As<engine::UITransform>())
        placed.push_back({rect, rect->transform().localPosition(), rect->anchoredPosition});
  return placed;
}

TEST(VillageLayoutTest, LayingOutWhatChangedPlacesEverythingAsAFullLayoutDoes) {
  TempDataFolder data;
  engine::EngineOptions options;
  options.seed = 2;
  engine::Engine engine(options);
  engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
  engine::Engine::CurrentScope current(engine);
  engine::Screen::SetResolution(540, 960);
  engine::UISystem& ui = engine.System<engine::UISystem>();
  play::AutoplayRun run(engine, testsupport::kSanitized ? 0.5 : 2.5, /*followGuidance=*/true);
  int frames = 0, stillFrames = 0, differing = 0;
  while (!run.Finished()) {
    run.BeforeFrame();
    engine.Frame(1.0f / 60.0f);
    ++frames;
    if (ui.laidOutLastLayout() == 0) ++stillFrames;
    const std::vector<Placed> dirtyDriven = Snapshot(engine.scene());
    ui.SetLayoutEverything(true);
    ui.Layout();
    ui.SetLayoutEverything(false);
    if (Snapshot(engine.scene()) != dirtyDriven && ++differing <= 3)
      ADD_FAILURE() << "frame " << frames << ": a full layout moved something the frame's layout left";
  }
  EXPECT_EQ(differing, 0);
  if (!testsupport::kSanitized) {
    EXPECT_GT(run.level(), 1) << "the run reached a level-up";
  }
  EXPECT_GT(stillFrames, frames / 4) << "frames with nothing to lay out";
  EXPECT_LT(stillFrames, frames) << "frames that laid something out";
  engine.StopApplication();
  engine::attribution::AttributionSdk::ResetDefault();
}

}  // namespace
