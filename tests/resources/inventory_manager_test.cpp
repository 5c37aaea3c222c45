// The inventory manager in a running scene: its file after start and after each change, the display it
// refreshes, the harvest callback, and the single-instance rule.
#include "resources/inventory_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"
#include "resources/crop_data.h"
#include "resources/crop_tile.h"
#include "resources/data_manager.h"
#include "resources/inventory_display.h"
#include "resources/inventory_file.h"
#include "support/temp_data_folder.h"

namespace {

// Drives the inventory manager in a live scene and checks that its amounts, the text of
// inventoryData.txt and the containers on the display agree after a change. The fixture builds the
// catalogue, a container template and the display by hand; a test adds the manager and runs a
// frame so that it has started before it is used. Harvests arrive by direct calls or through the
// static CropTile::OnCropHarvested event. That event belongs to no scene, so the tests also check
// who is still subscribed to it.
class InventoryManagerTest : public testing::Test {
 protected:
  InventoryManagerTest() {
    engine::Scene& scene = engine.scene();
    auto& catalogue = scene.CreateGameObject("Catalogue");
    auto& cabbage = scene.CreateGameObject("Cabbage", &catalogue.transform()).AddComponent<CropData>();
    cabbage.cropType = CropType::Cabbage;
    cabbage.icon = engine::Sprite("icons/Cabbage");
    auto& data = scene.CreateGameObject("DataManager").AddComponent<DataManager>();
    // Cabbage is the only crop in the catalogue, so the others show an empty sprite name in the
    // expectations below.
    data.cropDatas = {engine::Ref<CropData>(&cabbage)};

    // Kept outside the panel, so the template is not counted among the display's children.
    auto& containerTemplate = scene.CreateGameObject("ContainerTemplate");
    auto& container = containerTemplate.AddComponent<UICropContainer>();
    container.icon.Reset(
        &scene.CreateGameObject("Icon", &containerTemplate.transform()).AddComponent<engine::Image>());
    container.amountText.Reset(
        &scene.CreateGameObject("Amount", &containerTemplate.transform()).AddComponent<engine::UIText>());

    auto& panel = scene.CreateGameObject("Panel");
    display = &panel.AddComponent<InventoryDisplay>();
    // The panel is its own container parent, so the display's child count is the number of
    // containers, hidden ones included.
    display->cropContainersParent.Reset(&panel.transform());
    display->uiCropContainerprefab.Reset(&container);
  }

  // The display is wired before any frame runs, so it is there when the manager starts. The name
  // lets a test tell two managers apart.
  InventoryManager& AddManager(const std::string& name = "InventoryManager") {
    auto& manager = engine.scene().CreateGameObject(name).AddComponent<InventoryManager>();
    manager.inventoryDisplay.Reset(display);
    return manager;
  }
  std::string FileText() const { return folder.Read("inventoryData.txt"); }
  // Shown containers' (sprite, amount) in child order.
  std::vector<std::pair<std::string, std::string>> Shown() const {
    std::vector<std::pair<std::string, std::string>> shown;
    for (engine::Transform* child : display->transform().children()) {
      // Inactive containers are spare ones kept for reuse, not part of what the player sees.
      if (!child->gameObject().activeSelf()) continue;
      auto* container = child->gameObject().GetComponent<UICropContainer>();
      shown.emplace_back(container->icon->sprite.name, container->amountText->text);
    }
    return shown;
  }

  // Declared before the engine, so the folder exists before the engine starts and goes only after
  // the engine is gone.
  TempDataFolder folder;
  engine::Engine engine;
  InventoryDisplay* display = nullptr;
};

TEST_F(InventoryManagerTest, FirstStartCreatesTheFileWithNoItems) {
  AddManager();
  engine.RunFrames(1);
  // The exact text matters here: four-space indent and no newline at the end.
  EXPECT_EQ(FileText(), "{\n    \"items\": []\n}");
  EXPECT_EQ(InventoryManager::Instance->GetDataPath(), folder.File("inventoryData.txt"));
}

TEST_F(InventoryManagerTest, EveryChangeRewritesTheFileAndTheDisplay) {
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  manager.CropHarvestCallback(CropType::Cabbage);
  manager.CropHarvestLargeCallback(CropType::Carrot, 4);
  manager.UseResources(CropType::Cabbage);
  Inventory expected;
  // One cabbage harvested and then used leaves 0, and the item stays listed with that amount
  // instead of vanishing.
  expected.CropHarvestedLargeCallback(CropType::Cabbage, 0);
  expected.CropHarvestedLargeCallback(CropType::Carrot, 4);
  EXPECT_EQ(FileText(), InventoryFile::ToText(expected));
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"icons/Cabbage", "0"}, {"", "4"}}));
}

TEST_F(InventoryManagerTest, StartShowsTheStoredInventory) {
  Inventory stored;
  stored.CropHarvestedLargeCallback(CropType::Cabbage, 7);
  // Stored before the manager is added, so the manager finds it when it starts.
  InventoryFile::Save(folder.File("inventoryData.txt"), stored);
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  EXPECT_EQ(manager.GetResourcesAmount(CropType::Cabbage), 7);
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{{"icons/Cabbage", "7"}}));
}

TEST_F(InventoryManagerTest, HarvestedTilesCreditOneUnitEach) {
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  CropTile::OnCropHarvested.Invoke(CropType::Carrot);
  CropTile::OnCropHarvested.Invoke(CropType::Carrot);
  EXPECT_EQ(manager.GetResourcesAmount(CropType::Carrot), 2);
}

TEST_F(InventoryManagerTest, ClearingWritesAnEmptyListAndHidesEveryContainer) {
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  manager.CropHarvestCallback(CropType::Cabbage);
  manager.CropHarvestCallback(CropType::Meat);
  // Counted before the clearing, to show afterwards that containers are hidden and not destroyed.
  int containers = display->transform().childCount();
  manager.ClearInventory();
  EXPECT_EQ(FileText(), "{\n    \"items\": []\n}");
  EXPECT_TRUE(Shown().empty());
  EXPECT_EQ(display->transform().childCount(), containers);
}

TEST_F(InventoryManagerTest, ASecondManagerRemovesItselfAndNeverSubscribes) {
  InventoryManager& first = AddManager("First");
  AddManager("Second");
  engine.RunFrames(1);
  EXPECT_EQ(engine.scene().Find("Second"), nullptr);
  EXPECT_EQ(InventoryManager::Instance.get(), &first);
  // One subscriber, the first manager; a harvest must be credited once, not once per manager ever
  // added.
  EXPECT_EQ(CropTile::OnCropHarvested.count(), 1u);
  CropTile::OnCropHarvested.Invoke(CropType::Meat);
  EXPECT_EQ(first.GetResourcesAmount(CropType::Meat), 1);
}

TEST_F(InventoryManagerTest, DestroyedManagerStopsListeningToHarvests) {
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  engine.scene().Destroy(manager.gameObject());
  // The destruction takes a frame to complete. A subscription left on the static event would
  // outlive the manager and call into a dead object.
  engine.RunFrames(1);
  EXPECT_TRUE(CropTile::OnCropHarvested.empty());
}

TEST_F(InventoryManagerTest, DisplayReusesContainersAndHidesTheSurplus) {
  Inventory five;
  for (CropType kind :
       {CropType::Coin, CropType::Meat, CropType::Cabbage, CropType::Carrot, CropType::Hamburger})
    five.CropHarvestedCallback(kind);
  // The display is driven directly here, with no manager and no frame: five kinds make five
  // containers.
  display->UpdateDisplay(five);
  ASSERT_EQ(display->transform().childCount(), 5);
  Inventory three;
  for (CropType kind : {CropType::Carrot, CropType::Coin, CropType::Meat})
    three.CropHarvestedLargeCallback(kind, 2);
  display->UpdateDisplay(three);
  // Three kinds now fill three containers; the other two are hidden but remain children, so the
  // count stays at five.
  EXPECT_EQ(Shown().size(), 3u);
  EXPECT_EQ(display->transform().childCount(), 5);
  three.CropHarvestedCallback(CropType::Cabbage);
  display->UpdateDisplay(three);
  // A fourth kind wakes a hidden container instead of making a sixth. Containers follow the order
  // in which items were added, so the third one, which held the cabbage at first, must have lost
  // its icon to the meat.
  EXPECT_EQ(Shown(), (std::vector<std::pair<std::string, std::string>>{
                         {"", "2"}, {"", "2"}, {"", "2"}, {"icons/Cabbage", "1"}}));
  EXPECT_EQ(display->transform().childCount(), 5);
}

TEST_F(InventoryManagerTest, RebuildingThrowsOldContainersAway) {
  Inventory two;
  two.CropHarvestedCallback(CropType::Coin);
  two.CropHarvestedCallback(CropType::Meat);
  display->Configure(two);
  display->Configure(two);
  ASSERT_EQ(display->transform().childCount(), 4);  // Configure only adds
  // Unlike Configure, this clears first: the four old containers go and two new ones come. The
  // count is read after a frame, once the old ones have really left.
  display->Uhoge(two);
  engine.RunFrames(1);
  EXPECT_EQ(display->transform().childCount(), 2);
}

TEST_F(InventoryManagerTest, AFailedWriteIsTriedAgainEverySecondUntilItLands) {
  InventoryManager& manager = AddManager();
  engine.RunFrames(1);
  // A folder where the file should be makes every write fail.
  std::filesystem::remove(folder.File("inventoryData.txt"));
  // The file written at start had to be removed first, as a directory cannot be made over it.
  std::filesystem::create_directory(folder.File("inventoryData.txt"));
  // Capturing starts after the manager has started, so only errors from the blocked writes are
  // counted.
  engine::LogCapture log;
  manager.CropHarvestLargeCallback(CropType::Cabbage, 4);
  // Long enough for the immediate write and the retry a second later to fail, yet only the first
  // failure may log an error.
  engine.RunSeconds(1.5);
  EXPECT_EQ(static_cast<int>(log.Texts(engine::LogLevel::Error).size()), 1) << "one error per failing streak";

  // The same call removes an empty directory, which unblocks the path.
  std::filesystem::remove(folder.File("inventoryData.txt"));
  // Just over the one-second retry gap, so at least one retry falls inside it. No inventory call
  // is made in between.
  engine.RunSeconds(1.1);
  EXPECT_EQ(InventoryFile::Load(folder.File("inventoryData.txt")).GetResources(CropType::Cabbage), 4);
  EXPECT_TRUE(log.Contains("saved " + folder.File("inventoryData.txt") + " again"))
      << "the retry landed by itself";
  const int errorsWhenSaved = static_cast<int>(log.Texts(engine::LogLevel::Error).size());
  // Three seconds would leave room for several more retries if the manager had not stopped trying.
  engine.RunSeconds(3);
  EXPECT_EQ(static_cast<int>(log.Texts(engine::LogLevel::Error).size()), errorsWhenSaved)
      << "nothing is written again once the file is saved";
}

}  // namespace
