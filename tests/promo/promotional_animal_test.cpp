// The row of promotional animals: crossing together, refusing a state without a routine, eating cabbages.
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/log/log.h"
#include "platform/scene/scene.h"
#include "promo/promotinal_group.h"
#include "promo/promotional_animal.h"
#include "promo_test_scene.h"
#include "resources/inventory_manager.h"

namespace {

using promo_test::MakeBox;

// Animals are built under a group when one exists. The group then hands each of them its end
// position and starts the crossing, so most tests only place the actors and run the engine.
class PromotionalAnimalTest : public ::testing::Test {
 protected:
  // A group at the origin whose end marker stands at x = `endX`.
  promotinalGroup& MakeGroup(float endX) {
    auto& end = engine.scene().CreateGameObject("End");
    // The marker's height of 5 and depth of 40 match no animal's start, so an animal that copied
    // more than x from it would be noticed.
    end.transform().SetPosition({endX, 5, 40});
    group = &engine.scene().CreateGameObject("Herd").AddComponent<promotinalGroup>();
    group->endPos.Reset(&end.transform());
    return *group;
  }
  PromotionalAnimal& AddAnimal(const std::string& name, const engine::Vector3& start,
                               PromotionalAnimal::state state = PromotionalAnimal::state::AcrossFarm,
                               float duration = 2) {
    // Call MakeGroup first if the animal is to cross: without a group it becomes a root object
    // that no group starts.
    engine::Transform* parent = group ? &group->transform() : nullptr;
    auto& object = engine.scene().CreateGameObject(name, parent);
    object.transform().SetPosition(start);
    auto& mover = object.AddComponent<engine::CharacterMover>();
    auto& animal = object.AddComponent<PromotionalAnimal>();
    animal.characterController.Reset(&mover);
    animal.currentState = state;
    animal.duration = duration;
    return animal;
  }

  // The data folder is declared first and therefore destroyed last, after the engine.
  promo_test::TempDataFolder data;
  engine::Engine engine;
  promotinalGroup* group = nullptr;
};

TEST_F(PromotionalAnimalTest, RowCrossesTogetherAndKeepsEachOwnHeightAndDepth) {
  MakeGroup(10);
  const std::vector<engine::Vector3> starts = {{-6, 0, 0}, {-2, 0.5f, 3}, {-9, 1, -4}};
  std::vector<PromotionalAnimal*> animals;
  for (size_t i = 0; i < starts.size(); ++i)
    animals.push_back(&AddAnimal("Cow" + std::to_string(i), starts[i]));

  engine.RunFrames(1);
  // Each animal is given the marker's full position, although only its x is used for the crossing.
  for (PromotionalAnimal* animal : animals) EXPECT_EQ(animal->endPos, engine::Vector3(10, 5, 40));

  // The first animal goes from -6 to 10, so halfway it should be at -6 + 16 * 0.5 = 2. The
  // tolerance of 0.25 allows for the extra frame already run: the fastest covers 19 units in 2 s,
  // about 0.16 per frame.
  engine.RunSeconds(1);  // half of the crossing, on a straight line in time
  for (size_t i = 0; i < animals.size(); ++i) {
    const float expected = starts[i].x + (10 - starts[i].x) * 0.5f;
    EXPECT_NEAR(animals[i]->transform().position().x, expected, 0.25f) << "animal " << i;
  }

  // By now 2.1 s have passed, just over the duration of 2. All animals stand at the same x,
  // although they started at different distances and so moved at different speeds.
  engine.RunSeconds(1.1);
  for (size_t i = 0; i < animals.size(); ++i) {
    const engine::Vector3 at = animals[i]->transform().position();
    EXPECT_FLOAT_EQ(at.x, 10) << "animal " << i;
    EXPECT_FLOAT_EQ(at.y, starts[i].y) << "animal " << i;
    EXPECT_FLOAT_EQ(at.z, starts[i].z) << "animal " << i;
  }
}

// No group is made here, so the test calls Init itself and receives the exception directly.
TEST_F(PromotionalAnimalTest, StateWithoutRoutineRaisesAndTheAnimalStays) {
  PromotionalAnimal& idle = AddAnimal("Idle", {1, 0, 2}, PromotionalAnimal::state::None);
  engine.RunFrames(1);
  try {
    idle.Init({10, 0, 0});
    ADD_FAILURE() << "Init accepted state None";
  } catch (const std::out_of_range& error) {
    // The message has to name the field, so that whoever set up the scene knows what to correct.
    EXPECT_NE(std::string(error.what()).find("currentState"), std::string::npos) << error.what();
  }
  // Three seconds is longer than the default crossing of 2 s, so a routine started before the
  // exception would have moved the animal.
  engine.RunSeconds(3);
  EXPECT_EQ(idle.transform().position(), engine::Vector3(1, 0, 2));
}

TEST_F(PromotionalAnimalTest, GroupReportsAnAnimalWithoutRoutineAndSendsTheOthers) {
  MakeGroup(10);
  PromotionalAnimal& first = AddAnimal("First", {0, 0, 0});
  // The animal without a routine stands between two good ones, so the last one crosses only if the
  // group carries on after the failure.
  PromotionalAnimal& stuck = AddAnimal("Stuck", {0, 0, 2}, PromotionalAnimal::state::None);
  PromotionalAnimal& last = AddAnimal("Last", {0, 0, 4});
  engine::LogCapture log;
  engine.RunSeconds(2.5);
  EXPECT_FLOAT_EQ(first.transform().position().x, 10);
  EXPECT_FLOAT_EQ(last.transform().position().x, 10);
  EXPECT_FLOAT_EQ(stuck.transform().position().x, 0);
  const auto errors = log.Texts(engine::LogLevel::Error);
  // Exactly one error is allowed: the failure is reported once, and the others add nothing to the
  // log.
  ASSERT_EQ(errors.size(), 1u);
  // The report gives the scene path along with the field, which tells one animal of a herd from
  // another.
  EXPECT_NE(errors[0].find("Herd/Stuck"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("currentState"), std::string::npos) << errors[0];
}

TEST_F(PromotionalAnimalTest, EatsTheCabbagesOnItsWayAndCountsEachOnce) {
  auto& inventory = engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
  MakeGroup(12);
  AddAnimal("Cow", {0, 0, 0}, PromotionalAnimal::state::AcrossFarm, 1.5f);
  std::vector<engine::GameObject*> cabbages;
  for (float x : {3.0f, 6.0f, 9.0f})
    cabbages.push_back(&MakeBox(engine, "Cabbage", "Cabbage", {x, 0.5f, 0}).gameObject());
  // The carrot lies on the path but has another tag, and the far cabbage has the right tag but
  // lies 8 units to the side. Both must remain.
  engine::GameObject& carrot = MakeBox(engine, "Carrot", "Carrot", {5, 0.5f, 0}).gameObject();
  engine::GameObject& offPath = MakeBox(engine, "FarCabbage", "Cabbage", {6, 0.5f, 8}).gameObject();

  // The cow covers 12 units in 1.5 s, about 0.13 per frame, so it overlaps each one-unit box for
  // several frames. A total of 3 shows that a cabbage is still counted once.
  engine.RunSeconds(2);
  for (engine::GameObject* cabbage : cabbages)
    EXPECT_FALSE(cabbage->activeSelf()) << "a cabbage on the path stayed";
  EXPECT_TRUE(carrot.activeSelf());
  EXPECT_TRUE(offPath.activeSelf());
  EXPECT_EQ(inventory.GetResourcesAmount(CropType::Cabbage), 3);
  EXPECT_EQ(inventory.GetResourcesAmount(CropType::Carrot), 0);
}

// No InventoryManager is created, so hiding the cabbage must not depend on there being one to
// count it.
TEST_F(PromotionalAnimalTest, EatsCabbagesEvenWithoutAnInventory) {
  MakeGroup(6);
  AddAnimal("Cow", {0, 0, 0}, PromotionalAnimal::state::AcrossFarm, 1);
  engine::GameObject& cabbage = MakeBox(engine, "Cabbage", "Cabbage", {3, 0.5f, 0}).gameObject();
  engine.RunSeconds(1.5);
  EXPECT_FALSE(cabbage.activeSelf());
}

}  // namespace
