// The developer overlay opened by the hidden command, and what its buttons do.
#include <gtest/gtest.h>

#include "platform/ui/screen.h"
#include "resources/inventory_manager.h"
#include "shell/developer_button.h"
#include "shell/developer_overlay.h"
#include "shell/hidden_command.h"
#include "shell/main.h"
#include "village/village_fixture.h"

namespace {

// Wires a hidden command, an overlay, an inventory and a Main with one level template into the
// village fixture. The overlay is then driven in two ways, by pointer presses that spell the
// password and by a developer button clicked directly. It reaches the command, panel, meter and
// Main through references set before the first frames run.
class DeveloperOverlayTest : public ::testing::Test, public VillageFixture {
 protected:
  void SetUp() override {
    // A 900 by 900 screen splits into nine regions of 300 by 300, so a press at (10, 10) gives
    // digit 1 and one at (890, 890) digit 9, which together spell the password.
    engine::Screen::SetResolution(900, 900);
    inventory = &engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
    auto& commandObject = engine.scene().CreateGameObject("Command");
    // Kept inactive until the password is set, so the component wakes with it in place.
    commandObject.SetActive(false);
    command = &commandObject.AddComponent<Tovax::HiddenCommand>();
    command->password = "19";
    commandObject.SetActive(true);
    auto& overlayObject = engine.scene().CreateGameObject("Overlay");
    overlay = &overlayObject.AddComponent<DeveloperOverlay>();
    overlay->hiddenCommand.Reset(command);
    overlay->panel.Reset(&engine.scene().CreateGameObject("Panel", &overlayObject.transform()));
    overlay->fpsDisplay.Reset(&engine.scene().CreateGameObject("Fps"));
    auto& levelTemplate = engine.assetScene().CreateGameObject("Level");
    main = &engine.scene().CreateGameObject("Main").AddComponent<Main>();
    main->levelList.emplace_back(&levelTemplate.AddComponent<Level>());
    overlay->main.Reset(main);
    engine.RunFrames(2);
  }
  // The command watches the pointer through Raycast. The release matters, because without it the
  // next press would count as the same one still held.
  void Press(engine::Vector2 at) {
    std::vector<engine::RaycastResult> results;
    engine::PointerEventData event;
    event.position = at;
    event.pressed = true;
    command->Raycast(event, results);
    event.pressed = false;
    command->Raycast(event, results);
  }

  InventoryManager* inventory = nullptr;
  Tovax::HiddenCommand* command = nullptr;
  DeveloperOverlay* overlay = nullptr;
  Main* main = nullptr;
};

TEST_F(DeveloperOverlayTest, PasswordOpensAndClosesThePanel) {
  EXPECT_FALSE(overlay->isOpen());
  Press({10, 10});
  Press({890, 890});
  EXPECT_TRUE(overlay->isOpen());
  Press({10, 10});
  Press({890, 890});
  EXPECT_FALSE(overlay->isOpen());
}

TEST_F(DeveloperOverlayTest, ButtonsAddResourcesJumpALevelWinTheLevelAndShowTheMeter) {
  auto& button = engine.scene().CreateGameObject("Button").AddComponent<DeveloperButton>();
  button.overlay.Reset(overlay);
  engine::PointerEventData click;
  // One button serves for all actions, as the action is read at the click.
  auto run = [&](DeveloperAction action) {
    button.action = action;
    button.OnPointerClick(click);
  };

  run(DeveloperAction::AddResources);
  for (CropType kind :
       {CropType::Coin, CropType::Meat, CropType::Cabbage, CropType::Carrot, CropType::Hamburger})
    EXPECT_EQ(inventory->GetResourcesAmount(kind), 20) << CropTypeName(kind);

  const int level = world->GetLevel();
  run(DeveloperAction::LevelUp);
  EXPECT_EQ(world->GetLevel(), level + 1);

  ASSERT_TRUE(main->level);
  run(DeveloperAction::CompleteLevel);
  EXPECT_TRUE(main->level->Completed());

  const bool shown = overlay->fpsDisplay->activeSelf();
  run(DeveloperAction::ToggleFps);
  EXPECT_NE(overlay->fpsDisplay->activeSelf(), shown);

  // Opens the panel first; Close would otherwise be tried on a panel that is already closed.
  overlay->Toggle();
  run(DeveloperAction::Close);
  EXPECT_FALSE(overlay->isOpen());
}

}  // namespace
