// The crop catalogue's lookups and its single-instance rule.
#include "resources/data_manager.h"

#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

class DataManagerTest : public testing::Test {
 protected:
  // The item and the crop are two separate objects, so a test can tell which of them a lookup
  // returns. The icon string also names the objects, which makes each entry recognisable by its
  // sprite name.
  CropData& Entry(CropType kind, const char* icon, int price) {
    auto& entry = engine.scene().CreateGameObject(icon).AddComponent<CropData>();
    entry.cropType = kind;
    entry.icon = engine::Sprite(icon);
    entry.price = price;
    entry.resources.Reset(&engine.scene().CreateGameObject(std::string(icon) + "-item"));
    entry.cropPrefab.Reset(&engine.scene().CreateGameObject(std::string(icon) + "-crop"));
    return entry;
  }
  // Entries are stored in the order given, which matters because lookups take the first match.
  DataManager& Manager(std::vector<CropData*> entries, const std::string& name = "DataManager") {
    auto& manager = engine.scene().CreateGameObject(name).AddComponent<DataManager>();
    for (CropData* entry : entries) manager.cropDatas.emplace_back(entry);
    return manager;
  }
  engine::Engine engine;
};

TEST_F(DataManagerTest, EmptyCatalogueAnswersNothing) {
  DataManager& manager = Manager({});
  // A kind that is not in the catalogue gives an empty sprite, a null object and a price of 0
  // instead of failing.
  EXPECT_FALSE(manager.GetCropSpriteFromCropType(CropType::Coin));
  EXPECT_EQ(manager.GetCropGameObjectFromCropType(CropType::Coin), nullptr);
  EXPECT_EQ(manager.GetCropPriceFromCropType(CropType::Coin), 0);
}

TEST_F(DataManagerTest, TheFirstEntryOfAKindAnswersEveryLookup) {
  CropData& first = Entry(CropType::Carrot, "first", 3);
  CropData& second = Entry(CropType::Carrot, "second", 9);
  // Meat comes first to show that the kind decides and not the position. The second carrot, priced
  // 9, is never reached.
  DataManager& manager = Manager({&Entry(CropType::Meat, "meat", 5), &first, &second});
  EXPECT_EQ(manager.GetCropSpriteFromCropType(CropType::Carrot).name, "first");
  EXPECT_EQ(manager.GetCropPriceFromCropType(CropType::Carrot), 3);
  // The object lookup gives the resource item, not the crop prefab.
  EXPECT_EQ(manager.GetCropGameObjectFromCropType(CropType::Carrot), first.resources.get());
  EXPECT_NE(manager.GetCropGameObjectFromCropType(CropType::Carrot), first.cropPrefab.get());
}

TEST_F(DataManagerTest, ASecondManagerRemovesItsObject) {
  // The manager created first keeps the instance; the later one has to go.
  DataManager& first = Manager({&Entry(CropType::Coin, "coin", 1)}, "First");
  Manager({}, "Second");
  engine.RunFrames(1);
  EXPECT_EQ(engine.scene().Find("Second"), nullptr);
  EXPECT_EQ(DataManager::instance.get(), &first);
}

TEST_F(DataManagerTest, PackagedCatalogueHoldsEveryKindWithItsResourceTemplate) {
  for (const char* name : {"Coin", "Meat", "Cabbage", "Carrot", "Hamburger"}) {
    SCOPED_TRACE(name);
    engine::GameObject& asset =
        engine::SceneLoader::LoadTemplate(engine, std::string("tables/crops/") + name + ".json");
    auto* entry = asset.GetComponent<CropData>();
    ASSERT_NE(entry, nullptr);
    // The file name doubles as the expected kind name, so a file holding the wrong kind is caught.
    EXPECT_EQ(CropTypeName(entry->cropType), name);
    EXPECT_TRUE(entry->resources);
    EXPECT_TRUE(entry->cropPrefab);
    EXPECT_NE(entry->resources.get(), entry->cropPrefab.get());
    // A price of 0 would look the same as a missing kind to callers of the price lookup.
    EXPECT_GT(entry->price, 0);
  }
}

}  // namespace
