// The sync works out again only the colliders something happened to: a collider left alone costs a
// comparison, and each kind of change (its transform or a parent's, its centre, sizes, flags, layer)
// is worked out once, at the next sync, and shows in what queries see.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "physics/physics_test_world.h"

using engine::Physics;
using engine::PhysicsWorld;
using engine::Vector3;

namespace {

struct SyncCase {
  const char* name;
  std::function<void(engine::BoxCollider&, engine::GameObject& parent)> change;
  long long workedOut;                  // placements worked out by the next sync
  std::optional<float> groundDistance;  // what a ray down from above the box finds afterwards
};

class ColliderSyncTest : public ::testing::TestWithParam<SyncCase> {};

TEST_P(ColliderSyncTest, OnlyAChangedColliderIsWorkedOutAgain) {
  engine::Engine engine;
  engine::GameObject& parent = physics_test::Object(engine, "Yard", {0, 0, 0});
  engine::BoxCollider& box = physics_test::Box(engine, "Crate", {0, 0, 0}, {2, 2, 2});
  box.transform().SetParent(&parent.transform());
  for (int i = 0; i < 3; ++i)
    physics_test::Box(engine, "Still" + std::to_string(i), {10.0f + 3 * i, 0, 0}, {1, 1, 1});
  PhysicsWorld& world = PhysicsWorld::Current();
  world.SyncTransforms();

  const long long before = world.placementsWorkedOut();
  world.SyncTransforms();
  world.SyncTransforms();
  EXPECT_EQ(world.placementsWorkedOut(), before) << "nothing changed";

  GetParam().change(box, parent);
  world.SyncTransforms();
  EXPECT_EQ(world.placementsWorkedOut() - before, GetParam().workedOut);
  world.SyncTransforms();
  EXPECT_EQ(world.placementsWorkedOut() - before, GetParam().workedOut) << "worked out once";

  auto hit = Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20);
  ASSERT_EQ(hit.has_value(), GetParam().groundDistance.has_value());
  if (hit) {
    EXPECT_NEAR(hit->distance, *GetParam().groundDistance, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ColliderSyncTest,
    ::testing::Values(
        SyncCase{"nothing", [](engine::BoxCollider&, engine::GameObject&) {}, 0, 9.0f},
        SyncCase{"samePoseSetAgain",
                 [](engine::BoxCollider& b, engine::GameObject&) {
                   b.transform().SetPosition({0, 0, 0});
                 },
                 0, 9.0f},
        SyncCase{"moved",
                 [](engine::BoxCollider& b, engine::GameObject&) {
                   b.transform().SetPosition({0, 1, 0});
                 },
                 1, 8.0f},
        SyncCase{"parentMoved",
                 [](engine::BoxCollider&, engine::GameObject& p) {
                   p.transform().SetPosition({0, -2, 0});
                 },
                 1, 11.0f},
        SyncCase{"centreShifted",
                 [](engine::BoxCollider& b, engine::GameObject&) {
                   b.center = {0, 0.5f, 0};
                 },
                 1, 8.5f},
        SyncCase{"resized",
                 [](engine::BoxCollider& b, engine::GameObject&) {
                   b.size = {2, 4, 2};
                 },
                 1, 8.0f},
        SyncCase{"madeTrigger", [](engine::BoxCollider& b, engine::GameObject&) { b.isTrigger = true; }, 1,
                 std::nullopt},
        SyncCase{"madeMoving", [](engine::BoxCollider& b, engine::GameObject&) { b.moving = true; }, 1, 9.0f},
        SyncCase{"relayered", [](engine::BoxCollider& b, engine::GameObject&) { b.gameObject().layer = 9; },
                 1, 9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
