// Ray casts, sphere casts and sphere overlaps: triggers skipped, layer masks honoured, results in
// their documented order, colliders found where their transforms are now.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

#include "physics_test_world.h"
#include "platform/log/log.h"

namespace {

using engine::Physics;
using engine::Vector3;
using engine::LayerMask::Of;

constexpr int kEverything = engine::LayerMask::kEverything;

// Along +x from the origin: a trigger at 3, a solid box at 5 (layer 0), another at 10 (layer 3); all 1
// unit wide, so faces at 2.5, 4.5 and 9.5.
class RowOfBoxes : public ::testing::Test {
 protected:
  void SetUp() override {
    physics_test::Box(engine, "Gate", {3, 0, 0}, {1, 1, 1}, true);
    physics_test::Box(engine, "Near", {5, 0, 0}, {1, 1, 1});
    physics_test::Box(engine, "Far", {10, 0, 0}, {1, 1, 1}, false, 3);
  }
  engine::Engine engine;
};

struct RayCase {
  const char* name;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int layerMask;
  // Name of the object that should be hit.
  const char* expected;  // null: no hit
  // Counted from the origin in world units, and ignored when no hit is expected.
  float distance;
};

class RaycastTest : public RowOfBoxes, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RaycastTest, FindsTheNearestSolidColliderInTheMask) {
  const RayCase& c = GetParam();
  std::optional<engine::RaycastHit> hit = Physics::Raycast(c.origin, c.direction, c.maxDistance, c.layerMask);
  if (!c.expected) {
    // The message is put together only when the check fails, that is when there is a hit to read.
    EXPECT_FALSE(hit.has_value()) << "hit " << hit->collider->gameObject().name;
    return;
  }
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, c.expected);
  EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
  // The point must lie on the normalised ray at the expected distance. So the direction {7, 0, 0}
  // has to give 4.5, and not 4.5 / 7.
  EXPECT_NEAR(glm::distance(hit->point, c.origin + glm::normalize(c.direction) * c.distance), 0, 1e-3f);
  EXPECT_NEAR(glm::dot(hit->normal, glm::normalize(c.direction)), -1, 1e-3f) << "the face turned to the ray";
}

// Near ends at x = 5.5 and Far at 10.5. A ray from inside Near passes it by and meets Far's face
// at 9.5, 4.5 away. From x = 20 the way back to Far is 20 - 10.5 = 9.5. At y = 1 the ray clears
// the boxes, whose tops are at 0.5. An empty mask and a zero direction both give no hit.
INSTANTIATE_TEST_SUITE_P(
    Rays, RaycastTest,
    ::testing::Values(
        RayCase{
            "skipsTheTrigger", {0, 0, 0}, {1, 0, 0}, engine::kInfiniteDistance, kEverything, "Near", 4.5f},
        RayCase{"unnormalisedDirection", {0, 0, 0}, {7, 0, 0}, 100, kEverything, "Near", 4.5f},
        RayCase{"maskSkipsLayer0", {0, 0, 0}, {1, 0, 0}, 100, Of(3), "Far", 9.5f},
        RayCase{"emptyMask", {0, 0, 0}, {1, 0, 0}, 100, 0, nullptr, 0},
        RayCase{"tooShort", {0, 0, 0}, {1, 0, 0}, 4.4f, kEverything, nullptr, 0},
        RayCase{"justLongEnough", {0, 0, 0}, {1, 0, 0}, 4.6f, kEverything, "Near", 4.5f},
        RayCase{"startsInsideNear", {5, 0, 0}, {1, 0, 0}, 100, kEverything, "Far", 4.5f},
        RayCase{"fromTheOtherSide", {20, 0, 0}, {-1, 0, 0}, 100, kEverything, "Far", 9.5f},
        RayCase{"missesAbove", {0, 1, 0}, {1, 0, 0}, 100, kEverything, nullptr, 0},
        RayCase{"zeroDirection", {0, 0, 0}, {0, 0, 0}, 100, kEverything, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RowOfBoxes, RaycastAllListsEachSolidColliderOnceNearestFirst) {
  std::vector<engine::RaycastHit> hits = Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name, "Far");
  EXPECT_NEAR(hits[0].distance, 9.5f, 1e-3f);
  EXPECT_EQ(hits[1].collider->gameObject().name, "Near");
  // Near's far face is at 5.5, so 20 - 5.5 = 14.5. Far, in front of it, does not hide it, and the
  // trigger at 3 is left out.
  EXPECT_NEAR(hits[1].distance, 14.5f, 1e-3f);
  // The inverted mask takes away only layer 3, which leaves Near.
  EXPECT_EQ(Physics::RaycastAll({20, 0, 0}, {-1, 0, 0}, 100, ~Of(3)).size(), 1u);
}

TEST_F(RowOfBoxes, SphereCastReportsHowFarTheCentreTravelled) {
  std::optional<engine::RaycastHit> hit = Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "Near");
  // The face is at 4.5 and the sphere touches it with its front, so its centre has gone only 4.
  // The reported point is the point of contact, at x = 4.5.
  EXPECT_NEAR(hit->distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit->point.x, 4.5f, 0.01f);
  EXPECT_NEAR(hit->normal.x, -1, 0.01f);
  // Passing beside the boxes, the sphere reaches them only when it is wide enough.
  EXPECT_FALSE(Physics::SphereCast({0, 0.9f, 0}, 0.3f, {1, 0, 0}).has_value());
  // The centre passes 0.4 above the boxes' tops at 0.5, so a radius of 0.3 misses and 0.5 reaches
  // them.
  EXPECT_TRUE(Physics::SphereCast({0, 0.9f, 0}, 0.5f, {1, 0, 0}).has_value());
  EXPECT_EQ(Physics::SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 100, Of(3))->collider->gameObject().name, "Far");
}

// The player's ground test: a sphere from a little above the feet, straight down.
struct GroundCase {
  const char* name;
  float feetAboveFloor;
  int layerMask;
  bool grounded;
};

class GroundCheckTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(GroundCheckTest, SphereCastDownFindsGroundWithinReach) {
  engine::Engine engine;
  physics_test::Box(engine, "Ground", {0, -0.5f, 0}, {20, 1, 20}, false, 6);
  // A trigger on the same layer, reaching from the floor up to 0.2. If triggers counted, the
  // "outOfReach" sphere would hit it and look grounded.
  physics_test::Box(engine, "GroundTrigger", {0, 0.1f, 0}, {20, 0.2f, 20}, true, 6);
  const GroundCase& c = GetParam();
  // The sphere starts with its lowest point 0.1 above the feet and travels 0.3, so it reaches 0.2
  // below them. Feet at 0.19 are therefore grounded and feet at 0.25 are not.
  const float offsetY = 0.3f, distance = 0, radius = 0.2f;
  Vector3 feet(0, c.feetAboveFloor, 0);
  bool hit =
      Physics::SphereCast(feet + Vector3(0, offsetY, 0), radius, {0, -1, 0}, offsetY + distance, c.layerMask)
          .has_value();
  EXPECT_EQ(hit, c.grounded);
}

INSTANTIATE_TEST_SUITE_P(Heights, GroundCheckTest,
                         ::testing::Values(GroundCase{"standing", 0.0f, Of(6), true},
                                           GroundCase{"skinAbove", 0.08f, Of(6), true},
                                           GroundCase{"justInReach", 0.19f, Of(6), true},
                                           GroundCase{"outOfReach", 0.25f, Of(6), false},
                                           GroundCase{"groundLayerNotInMask", 0.0f, Of(0), false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A sphere cast asked again from the same place keeps its answer only while nothing on its layers
// changed: each change below must show in the second, identical cast.
struct RepeatedCastCase {
  const char* name;
  // Applied between the two casts. It gets the engine to add, find or destroy objects, and the
  // floor to alter.
  std::function<void(engine::Engine&, engine::BoxCollider& floor)> change;
  std::optional<float> distance;  // what the second cast finds, or nothing
};

class RepeatedCastTest : public ::testing::TestWithParam<RepeatedCastCase> {};

TEST_P(RepeatedCastTest, SeesEveryChangeOnItsLayers) {
  engine::Engine engine;
  // The top is at y = 0 on layer 8, the only layer the cast looks at.
  engine::BoxCollider& floor = physics_test::Box(engine, "Floor", {0, -0.5f, 0}, {10, 1, 10}, false, 8);
  physics_test::Mover(engine, "Walker", {3, 0, 0});  // moves on its own layer: changes nothing here
  // One lambda for all casts, so they cannot differ in their arguments. From y = 5 with radius 0.5
  // the centre travels 4.5 down to the floor.
  auto cast = [] { return Physics::SphereCast({0, 5, 0}, 0.5f, {0, -1, 0}, 20, Of(8)); };
  ASSERT_TRUE(cast().has_value());
  // Asks the same cast again before the change, so an answer that is being kept has already been
  // used once.
  EXPECT_NEAR(cast()->distance, 4.5f, 1e-3f);
  GetParam().change(engine, floor);
  // Changes to transforms, sizes, flags and layers are only fields until the world is synced.
  Physics::SyncTransforms();
  std::optional<engine::RaycastHit> again = cast();
  // Stops here when one side has a hit and the other has none, so both values can be read below.
  ASSERT_EQ(again.has_value(), GetParam().distance.has_value());
  if (again) {
    EXPECT_NEAR(again->distance, *GetParam().distance, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RepeatedCastTest,
    ::testing::Values(
        RepeatedCastCase{"nothing", [](engine::Engine&, engine::BoxCollider&) {}, 4.5f},
        RepeatedCastCase{"otherLayerMoved",
                         [](engine::Engine& e, engine::BoxCollider&) {
                           e.scene().Find("Walker")->transform().SetPosition({3, 1, 0});
                           // Right in the path of the cast but on layer 0, so the mask has to keep
                           // it out and the distance stays 4.5.
                           physics_test::Box(e, "Elsewhere", {0, 2, 0}, {1, 1, 1}, false, 0);
                         },
                         4.5f},
        RepeatedCastCase{"floorMoved",
                         [](engine::Engine&, engine::BoxCollider& f) {
                           // Lowers the top from 0 to -1, which makes the way 1 longer.
                           f.transform().SetPosition({0, -1.5f, 0});
                         },
                         5.5f},
        RepeatedCastCase{"floorResized",
                         [](engine::Engine&, engine::BoxCollider& f) {
                           // Three high around y = -0.5, so the top rises to 1 and the way shrinks
                           // to 3.5.
                           f.size = {10, 3, 10};
                         },
                         3.5f},
        RepeatedCastCase{"floorSwitchedOff",
                         [](engine::Engine&, engine::BoxCollider& f) { f.gameObject().SetActive(false); },
                         std::nullopt},
        RepeatedCastCase{"floorMadeTrigger",
                         [](engine::Engine&, engine::BoxCollider& f) { f.isTrigger = true; }, std::nullopt},
        RepeatedCastCase{"floorRelayered",
                         [](engine::Engine&, engine::BoxCollider& f) { f.gameObject().layer = 9; },
                         std::nullopt},
        RepeatedCastCase{"boxAddedAbove",
                         [](engine::Engine& e, engine::BoxCollider&) {
                           // Its top is at 2.5, so the centre stops at y = 3 after 2 units, before
                           // it gets to the floor.
                           physics_test::Box(e, "Crate", {0, 2, 0}, {1, 1, 1}, false, 8);
                         },
                         2.0f},
        RepeatedCastCase{
            "floorDestroyed",
            [](engine::Engine& e, engine::BoxCollider& f) { e.scene().DestroyImmediate(f.gameObject()); },
            std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A character may cast from within its own capsule, so a collider that holds the start of a cast
// must be left out even where the cast comes out through its surface.
TEST(CastsFromInside, ACasterInsideAMoverDoesNotSeeIt) {
  engine::Engine engine;
  auto& mover = physics_test::Mover(engine, "Player", {0, 10, 0});
  Vector3 feet = mover.transform().position();
  // The sphere starts wholly inside the capsule's lower end and leaves through the bottom. The
  // world holds nothing else, so any hit would be the mover itself.
  EXPECT_FALSE(Physics::SphereCast(feet + Vector3(0, 0.3f, 0), 0.2f, {0, -1, 0}, 0.3f).has_value());
  // 0.2 longer than the radius, so the ray really crosses the surface on its way out.
  EXPECT_FALSE(Physics::Raycast(feet + Vector3(0, 0.5f, 0), {1, 0, 0}, mover.radius + 0.2f).has_value());
  EXPECT_TRUE(Physics::Raycast(feet + Vector3(-2, 0.5f, 0), {1, 0, 0}, 5).has_value()) << "seen from outside";
}

// Keeps the order of the results, so that comparing the names also checks the sorting.
std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
  std::vector<std::string> names;
  for (engine::Collider* c : colliders) names.push_back(c->gameObject().name);
  return names;
}

class OverlapTest : public ::testing::Test {
 protected:
  engine::Engine engine;
};

TEST_F(OverlapTest, ListsSolidCollidersNearestSurfaceFirstWithoutTriggers) {
  physics_test::Sphere(engine, "FarBall", {3, 0, 0}, 0.5f);  // surface 2.5 away
  physics_test::Box(engine, "Wall", {0, 0, 2}, {4, 2, 1});   // surface 1.5 away
  // Lies over the centre of the query and would come first if triggers were listed.
  physics_test::Box(engine, "Circle", {0.5f, 0, 0}, {2, 2, 2}, true);
  // With its feet at y = -1 the 2 unit capsule is centred on the height of the query, and its side
  // is 2.5 - 0.5 = 2 away.
  physics_test::Mover(engine, "Player", {-2.5f, -1, 0});  // surface 2 away
  // Its surface is 5 - 1 = 4 away, beyond the widest query of 3.5.
  physics_test::Sphere(engine, "Outside", {0, 0, -5}, 1);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.5f)),
            (std::vector<std::string>{"Wall", "Player", "FarBall"}));
  // The smaller radii cut the list from its far end: 2.1 loses FarBall at 2.5, and 1.4 falls short
  // even of Wall at 1.5.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2.1f)), (std::vector<std::string>{"Wall", "Player"}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.4f).empty());
}

TEST_F(OverlapTest, EqualDistancesKeepTheOrderInWhichCollidersJoinedTheWorld) {
  auto& east = physics_test::Box(engine, "East", {3, 0, 0}, {1, 1, 1});
  physics_test::Box(engine, "West", {-3, 0, 0}, {1, 1, 1});
  // Both faces are 2.5 from the centre, so only the order of joining can decide.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"East", "West"}));
  // Switching the object off takes its collider out of the world, and switching it on puts it in
  // at the end. Tests that rely on the order of ties must not toggle objects in between.
  east.gameObject().SetActive(false);
  east.gameObject().SetActive(true);  // joins again, after West
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"West", "East"}));
}

TEST_F(OverlapTest, ACentreInsideAColliderComesFirst) {
  physics_test::Box(engine, "Around", {0, 0, 0}, {6, 6, 6});
  physics_test::Sphere(engine, "Touching", {1, 0, 0}, 0.5f);
  // The centre lies inside both: 0.1 from the middle of a ball of radius 0.5, and 2.1 from the
  // nearest face of the box. The box is found with a radius of only 0.2, so colliders count as
  // solid and not as shells. The expected order is also the order of building.
  EXPECT_EQ(Names(Physics::OverlapSphere({0.9f, 0, 0}, 0.2f)),
            (std::vector<std::string>{"Around", "Touching"}));
}

TEST_F(OverlapTest, LayerMasksSelectByTheObjectsLayer) {
  physics_test::Sphere(engine, "Zero", {1, 0, 0}, 0.5f, false, 0);
  physics_test::Sphere(engine, "Five", {-1, 0, 0}, 0.5f, false, 5);
  // 31 is the top bit of a 32 bit mask, which also makes the mask negative as an int.
  physics_test::Sphere(engine, "ThirtyOne", {0, 1, 0}, 0.5f, false, 31);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, Of(5))), (std::vector<std::string>{"Five"}));
  // Masks are bit sets joined with |. All three balls are 0.5 away, so the result keeps the order
  // of building.
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 2, Of(0) | Of(31))),
            (std::vector<std::string>{"Zero", "ThirtyOne"}));
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2).size(), 3u);
  // A mask of 0 selects no layer. It does not mean "no filter".
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 2, 0).empty());
}

TEST_F(OverlapTest, EveryShapeIsMeasuredByItsOwnSurface) {
  // Each shape's nearest point is 1 unit from the centre of the query.
  auto& turned = physics_test::Box(engine, "TurnedBox", {0, 0, 0}, {2, 2, 2});
  // Turned by 45 degrees, the box points an edge at the centre. That edge is √2 ≈ 1.414 from its
  // middle, so the middle goes to 2.414 to leave 1.
  turned.transform().SetPosition({1 + std::sqrt(2.0f), 0, 0});
  turned.transform().SetEulerAngles({0, 45, 0});
  auto& capsule =
      physics_test::Object(engine, "Capsule", {0, 0, -1.5f}).AddComponent<engine::CapsuleCollider>();
  // The capsule's middle line is 1.5 away, and a radius of 0.5 leaves 1.
  capsule.radius = 0.5f;
  capsule.direction = 0;
  auto& mesh = physics_test::Object(engine, "Plane", {0, -1, 0}).AddComponent<engine::MeshCollider>();
  mesh.mesh = "plane";
  // Has to follow the choice of mesh, as the collider was added before it was named.
  mesh.Rebuild();
  Physics::SyncTransforms();
  // The two radii lie just below and just above 1, so a shape measured by its bounding box or its
  // centre would show up in one of the two checks.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.95f).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.05f).size(), 3u);
}

TEST_F(OverlapTest, CollidersFollowTheirTransformsAndLeaveWithTheirObjects) {
  auto& ball = physics_test::Sphere(engine, "Ball", {10, 0, 0}, 0.5f);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
  ball.transform().SetPosition({0.5f, 0, 0});
  // Running a frame also brings moved transforms into the world. The later step does the same with
  // an explicit sync.
  engine.RunFrames(1);
  EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1)), std::vector<std::string>{"Ball"}) << "moved by code";
  ball.transform().SetLocalScale({0.1f, 0.1f, 0.1f});  // radius 0.05: surface 0.45 away
  Physics::SyncTransforms();
  // The ball is still centred at 0.5 and its nearest surface is at 0.45, just beyond the 0.4 of
  // the query.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 0.4f).empty()) << "scaled down";
  ball.transform().SetLocalScale({1, 1, 1});
  ball.gameObject().SetActive(false);
  // Deactivating takes effect at once, without a sync or a frame. The same holds for switching it
  // on again below.
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty()) << "deactivated";
  ball.gameObject().SetActive(true);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1).size(), 1u) << "reactivated";
  engine.scene().Destroy(ball.gameObject());
  // Destroy is followed by a frame before the ball has to be gone.
  engine.RunFrames(1);
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty()) << "destroyed";
  // The world's own list is checked as well, since a query could miss a collider that had merely
  // been left behind.
  EXPECT_TRUE(engine::PhysicsWorld::Current().colliders().empty());
}

TEST_F(OverlapTest, ALayerChangedAtRunTimeCountsFromTheNextSync) {
  auto& ball = physics_test::Sphere(engine, "Ball", {0, 0, 0}, 0.5f, false, 2);
  // Until the next sync the world may still file the ball under layer 2.
  ball.gameObject().layer = 9;
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1, Of(2)).empty());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1, Of(9)).size(), 1u);
  // Rays must follow the new layer just as overlaps do.
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, Of(9)).has_value());
}

TEST_F(OverlapTest, InstantiatedCopiesCarryTheirCollidersIntoTheWorld) {
  auto& original = physics_test::Sphere(engine, "Coin", {0, 0, 0}, 0.25f);
  // Not a default of the builder, so finding it on the copy shows that the field was carried over.
  original.moving = true;
  // The last argument is the rotation, w first, so this one is the identity.
  engine::GameObject& copy = engine.scene().Instantiate(original.gameObject(), {3, 0, 0}, {1, 0, 0, 0});
  auto* sphere = copy.GetComponent<engine::SphereCollider>();
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->radius, 0.25f);
  EXPECT_TRUE(sphere->moving);
  // The copy is in the world straight after Instantiate, before the sync below.
  EXPECT_TRUE(sphere->inWorld());
  Physics::SyncTransforms();
  // Compares pointers and not names, as the copy must be told from the original. The original at x
  // = 0 with radius 0.25 is out of reach.
  EXPECT_EQ(Physics::OverlapSphere({3, 0, 0}, 0.3f), std::vector<engine::Collider*>{sphere});
}

TEST_F(OverlapTest, ATriggerTurnedSolidAtRunTimeIsSeenByQueries) {
  auto& box = physics_test::Box(engine, "Box", {0, 0, 0}, {1, 1, 1}, true);
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}).has_value());
  box.isTrigger = false;
  // The flag is a plain field, so queries see the box as solid only after a sync.
  Physics::SyncTransforms();
  EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}).has_value());
}

TEST(MeshQueries, RaysHitMeshFacesFromEitherSide) {
  engine::Engine engine;
  auto& mesh = physics_test::Object(engine, "Ramp", {0, 0, 0}).AddComponent<engine::MeshCollider>();
  // The ramp rises from y = 0 at z = -1 to y = 1 at z = 1, so a vertical ray through the origin
  // meets it at 0.5.
  mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 1, 1}, {-1, 1, 1}};
  mesh.triangles = {0, 2, 1, 0, 3, 2};
  mesh.Rebuild();
  Physics::SyncTransforms();
  auto down = Physics::Raycast({0, 5, 0}, {0, -1, 0});
  ASSERT_TRUE(down.has_value());
  EXPECT_NEAR(down->point.y, 0.5f, 1e-3f);
  // A rise of 1 over 2 gives an upward part of 2 / √5 ≈ 0.89.
  EXPECT_GT(down->normal.y, 0.8f);
  auto up = Physics::Raycast({0, -5, 0}, {0, 1, 0});
  ASSERT_TRUE(up.has_value());
  // The ray comes from below and hits the back of the same faces. The normal is turned round to
  // meet it, so its y is about -0.89.
  EXPECT_LT(up->normal.y, -0.8f) << "the normal faces the caster";
}

TEST(MeshQueries, ABrokenMeshCollidesWithNothingAndSaysWhere) {
  engine::Engine engine;
  // Has to exist before Rebuild, which is where the bad index is found, or the message would go by
  // unheard.
  engine::LogCapture logged;
  auto& mesh = physics_test::Object(engine, "Broken", {0, 0, 0}).AddComponent<engine::MeshCollider>();
  mesh.vertices = {{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}};
  // With 3 vertices the valid indices are 0 to 2. The 7 stands at position 2 of the list, and that
  // is the position the message names.
  mesh.triangles = {0, 1, 7};
  mesh.Rebuild();
  Physics::SyncTransforms();
  // One bad index disables the whole mesh. Nothing else is in the world, so any hit would come
  // from it.
  EXPECT_FALSE(Physics::Raycast({0, 5, 0}, {0, -1, 0}).has_value());
  EXPECT_TRUE(logged.Contains("MeshCollider on \"Broken\": triangles[2] = 7 is not one of the 3 vertices"));
}

}  // namespace
