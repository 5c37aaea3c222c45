/*
 * Gives developers shortcuts into the running game behind a hidden command. Start hides the button
 * panel and hooks Toggle to the command's match; the buttons then call Run, which acts on the
 * inventory, the world, the main loop or the frame-rate meter. Each target is looked up when the
 * action runs, and a missing one makes that action do nothing.
 */
#include "shell/developer_overlay.h"

#include "platform/log/log.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "resources/inventory_manager.h"
#include "shell/hidden_command.h"
#include "shell/main.h"
#include "world/stage_view.h"
#include "world/world_manager.h"

VILLAGE_COMPONENT(DeveloperOverlay, fields) {
  fields.Field("hiddenCommand", &DeveloperOverlay::hiddenCommand)
      .Field("panel", &DeveloperOverlay::panel)
      .Field("fpsDisplay", &DeveloperOverlay::fpsDisplay)
      .Field("main", &DeveloperOverlay::main)
      .Field("resourcesPerPress", &DeveloperOverlay::resourcesPerPress);
}

void DeveloperOverlay::Start() {
  // Hidden before the command is checked, so the panel starts closed even when hiddenCommand is
  // not set.
  if (engine::GameObject* buttons = panel.get()) buttons->SetActive(false);
  Tovax::HiddenCommand* command = hiddenCommand.get();
  if (!command) {
    engine::Log::Error("DeveloperOverlay on " + gameObject().path() + ": hiddenCommand is not set");
    return;
  }
  // The command may call back later, so the handler holds a Ref and tests it instead of capturing
  // this.
  const engine::Ref<DeveloperOverlay> self(this);
  command->onMatch = [self] {
    if (DeveloperOverlay* overlay = self.get()) overlay->Toggle();
  };
}

void DeveloperOverlay::Toggle() {
  engine::GameObject* buttons = panel.get();
  if (!buttons) return;
  buttons->SetActive(!buttons->activeSelf());
  engine::Log::Info(std::string("developer overlay ") + (buttons->activeSelf() ? "opened" : "closed"));
}

void DeveloperOverlay::Run(DeveloperAction action) {
  switch (action) {
    case DeveloperAction::AddResources:
      // The amount goes through the harvest callback once for each of the five kinds, so one press
      // gives resourcesPerPress of each.
      if (InventoryManager* inventory = InventoryManager::Instance.get())
        for (CropType kind :
             {CropType::Coin, CropType::Meat, CropType::Cabbage, CropType::Carrot, CropType::Hamburger})
          inventory->CropHarvestLargeCallback(kind, resourcesPerPress);
      return;
    case DeveloperAction::LevelUp:
      if (WorldManager* world = WorldManager::Instance.get()) LevelUp(*world);
      return;
    case DeveloperAction::CompleteLevel:
      if (Main* loop = main.get()) loop->LevelComplete();
      return;
    case DeveloperAction::ToggleFps:
      // Flips the meter object alone; the stored frame-rate setting stays as it was.
      if (engine::GameObject* meter = fpsDisplay.get()) meter->SetActive(!meter->activeSelf());
      return;
    case DeveloperAction::Close:
      // Toggle would open a closed panel, so Close calls it only while the panel is open.
      if (isOpen()) Toggle();
      return;
  }
}

void DeveloperOverlay::LevelUp(WorldManager& world) {
  const int rows = world.GetExpListCount();
  // Levels count from 0 here: with 10 rows, level 9 is the last and stops, while level 8 may still
  // rise. With no rows the limit is not applied and the level-up goes ahead.
  if (rows > 0 && world.GetLevel() >= rows - 1) {
    engine::Log::Info("developer overlay: already at the last level");
    return;
  }
  // The level has to rise before the stage view refreshes, or the view would show the old one.
  world.LevelUp();
  // The level badge and gauge otherwise follow only a gauge run.
  if (StageView* stage = gameObject().scene().FindObjectOfType<StageView>()) stage->Refresh();
}
