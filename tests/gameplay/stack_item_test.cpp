// The carried stack: columns of eight on their base points, taking crop objects on contact.
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "resources/data_manager.h"
#include "resources/inventory_manager.h"
#include "resources/stack_item.h"
#include "village/village_fixture.h"

namespace {

using engine::Vector3;

// The carrier has two base points, so the stack holds 2 × 8 = 16 items. Stacked items hang under a
// "Back" child of the carrier and are compared in world space.
class StackItemTest : public ::testing::Test, public VillageFixture {
 protected:
  void SetUp() override {
    inventory = &engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
    auto& catalogue = engine.scene().CreateGameObject("DataManager").AddComponent<DataManager>();
    for (CropType kind : {CropType::Cabbage, CropType::Carrot}) {
      auto& entry = engine.scene()
                        .CreateGameObject(CropTypeName(kind), &catalogue.transform())
                        .AddComponent<CropData>();
      entry.cropType = kind;
      // The catalogue ties each kind to the asset-scene object shown in the stack. Only cabbage
      // and carrot have entries here, so tests can stack only these two kinds.
      entry.resources.Reset(&engine.assetScene().CreateGameObject(CropTypeName(kind) + "Item"));
      catalogue.cropDatas.emplace_back(&entry);
    }
    auto& carrier = engine.scene().CreateGameObject("Carrier");
    carrier.transform().SetPosition({5, 0, 5});
    carrier.AddComponent<engine::CharacterMover>();
    stack = &carrier.AddComponent<StackItem>();
    auto& back = engine.scene().CreateGameObject("Back", &carrier.transform());
    stack->parent.Reset(&back.transform());
    // The sizes are the height each kind adds; they differ so that a step of the wrong kind shows
    // up in the positions.
    stack->cabbageSize = 0.3f;
    stack->carrotSize = 0.25f;
    for (Vector3 base : {Vector3(0, 1, -0.5f), Vector3(0.4f, 1, -0.5f)}) {
      auto& point = engine.scene().CreateGameObject("Base", &back.transform());
      point.transform().SetLocalPosition(base);
      stack->stackPrents.emplace_back(&point);
    }
    // Runs one frame only after everything is wired up, so the components start with their
    // references in place.
    engine.RunFrames(1);
  }
  Vector3 Base(int column) const { return stack->stackPrents[column]->transform().position(); }
  Vector3 Item(int index) const { return stack->resources[index]->transform().position(); }

  InventoryManager* inventory = nullptr;
  StackItem* stack = nullptr;
};

TEST_F(StackItemTest, ColumnsOfEightStartOnTheirOwnBasePoints) {
  for (int i = 0; i < 9; ++i) stack->StackItems(CropType::Cabbage);
  ASSERT_EQ(stack->resources.size(), 9u);
  // The first item lies one step above its base point, not on it, so item n of a column is at n ×
  // 0.3: the eighth at 2.4.
  EXPECT_LT(engine::math::Distance(Item(0), Base(0) + Vector3(0, 0.3f, 0)), 1e-5f);
  EXPECT_LT(engine::math::Distance(Item(7), Base(0) + Vector3(0, 8 * 0.3f, 0)), 1e-4f);
  EXPECT_LT(engine::math::Distance(Item(8), Base(1) + Vector3(0, 0.3f, 0)), 1e-5f)
      << "the ninth starts column two";
  EXPECT_EQ(stack->index, 1);
  EXPECT_EQ(stack->resources[0]->transform().parent(), stack->parent.get());

  // No frame is run after the move: the items follow purely because they are children of the
  // carrier.
  stack->transform().SetPosition({-3, 0, 2});
  EXPECT_LT(engine::math::Distance(Item(8), Base(1) + Vector3(0, 0.3f, 0)), 1e-5f)
      << "the stack moves with its carrier";
}

// Sixteen places and twenty requests: the last four must be dropped without an error or a further
// column.
TEST_F(StackItemTest, FullColumnsShowNoMore) {
  for (int i = 0; i < 20; ++i) stack->StackItems(CropType::Carrot);
  EXPECT_EQ(stack->resources.size(), 16u);
}

TEST_F(StackItemTest, TouchingACropObjectCreditsItHidesItAndStacksAStepAboveThePrevious) {
  struct Case {
    std::string tag;
    CropType kind;
    float step;
  };
  int stacked = 0;
  for (const Case& c : {Case{"Carrot", CropType::Carrot, 0.25f}, Case{"Cabbage", CropType::Cabbage, 0.3f}}) {
    auto& crop = engine.scene().CreateGameObject(c.tag + "Crop");
    crop.tag = c.tag;
    // Placed at the carrier's own x and z, so the trigger overlaps it at once and no walking is
    // needed.
    crop.transform().SetPosition({5, 0.5f, 5});
    crop.AddComponent<engine::BoxCollider>().isTrigger = true;
    // Read before the frames run, because the contact changes the stack. The carrot lands 0.25
    // above the base and the cabbage 0.3 above the carrot, 0.55 in all: the step belongs to the
    // new item, not to the one below.
    const Vector3 below = stacked == 0 ? Base(0) : Item(stacked - 1);
    engine.RunFrames(2);
    EXPECT_EQ(inventory->GetResourcesAmount(c.kind), 1) << c.tag;
    EXPECT_FALSE(crop.activeSelf()) << c.tag;
    // The counter goes up inside this assertion, so the next line looks at the item just added.
    ASSERT_EQ(stack->resources.size(), static_cast<size_t>(++stacked)) << c.tag;
    EXPECT_LT(engine::math::Distance(Item(stacked - 1), below + Vector3(0, c.step, 0)), 1e-5f) << c.tag;
  }
  auto& other = engine.scene().CreateGameObject("Stone");
  // The tag begins with "Cabbage", so this also shows that tags are compared whole and not by
  // prefix.
  other.tag = "CabbageItem";
  other.transform().SetPosition({5, 0.5f, 5});
  other.AddComponent<engine::BoxCollider>().isTrigger = true;
  engine.RunFrames(2);
  EXPECT_TRUE(other.activeSelf()) << "other tags are left alone";
  EXPECT_EQ(stack->resources.size(), 2u);
}

}  // namespace
