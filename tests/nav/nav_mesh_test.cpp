// Baking from sources and querying the mesh: nearest points within a radius and an area mask,
// obstacles carving the ground, walkable boxes, slopes, broken sources, which sources are used.
#include <gtest/gtest.h>

#include <cmath>

#include "nav/nav_test_scene.h"
#include "platform/log/log.h"
#include "platform/nav/nav_areas.h"
#include "platform/physics/box_collider.h"

using namespace engine;
using navtest::NavTestScene;

namespace {

// Ground 20 x 20 (area 0) with a 4 x 4 block in the middle and, east of it, a 4 x 4 patch of area 3
// standing apart from the ground.
class SampleField : public ::testing::Test {
 protected:
  // The ground reaches x = 10 and the mud starts at x = 14, which leaves a gap of 4 units that no
  // path can cross.
  void SetUp() override {
    scene.AddGround("Ground", 20, 20);
    scene.AddObstacle("Block", 0, 0, 4, 4);
    scene.AddGround("Mud", 4, 4, {16, 0, 0}).area = 3;
    ASSERT_TRUE(scene.Bake());
  }
  NavTestScene scene;
};

// One query and its expected answer. When found is false, expected and tolerance are not looked
// at.
struct SampleCase {
  const char* what;
  Vector3 point;
  float maxDistance;
  int areaMask;
  bool found;
  Vector3 expected;  // where the nearest point lies (when found)
  float tolerance;
};

class SamplePositionTest : public SampleField, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SamplePositionTest, FindsTheNearestPointWithinTheRadiusOnTheMaskedAreas) {
  const SampleCase& c = GetParam();
  NavMeshHit hit;
  bool found = NavMesh::SamplePosition(c.point, c.maxDistance, c.areaMask, hit);
  ASSERT_EQ(found, c.found) << c.what;
  EXPECT_EQ(hit.hit, c.found);
  // A miss also has a defined result: the position is infinite on all axes and the mask is 0, so a
  // caller that ignores the return value does not get a plausible point.
  if (!found) {
    EXPECT_TRUE(std::isinf(hit.position.x) && std::isinf(hit.position.y) && std::isinf(hit.position.z));
    EXPECT_EQ(hit.mask, 0);
    return;
  }
  EXPECT_LT(math::Distance(hit.position, c.expected), c.tolerance)
      << c.what << ": " << math::ToString(hit.position);
  // The distance is measured in three dimensions, so height counts: a point 3 above the ground is
  // found with radius 5 and missed with 2.5.
  EXPECT_NEAR(hit.distance, math::Distance(c.point, hit.position), 1e-4f);
  EXPECT_LE(hit.distance, c.maxDistance);
  EXPECT_GT(hit.normal.y, 0.99f);
}

// The ground is eroded by the agent radius (0.5) at its edges and around the block.
INSTANTIATE_TEST_SUITE_P(
    Points, SamplePositionTest,
    ::testing::Values(
        SampleCase{"on the ground", {5, 0, 5}, 1, 1, true, {5, 0, 5}, 0.05f},
        SampleCase{"above the ground", {5, 3, 5}, 5, 1, true, {5, 0, 5}, 0.05f},
        SampleCase{"above, beyond the radius", {5, 3, 5}, 2.5f, 1, false, {}, 0},
        SampleCase{"beside the ground's edge", {13, 0, 0}, 5, 1, true, {9.5f, 0, 0}, 0.35f},
        SampleCase{"beside the edge, beyond the radius", {13, 0, 0}, 3, 1, false, {}, 0},
        SampleCase{"inside the block", {0, 0, 1}, 5, 1, true, {0, 0, 2.5f}, 0.35f},
        SampleCase{"far from everything", {100, 0, 100}, 10, NavMesh::AllAreas, false, {}, 0},
        SampleCase{"on the mud, mud allowed", {16, 0, 0}, 1, 1 << 3, true, {16, 0, 0}, 0.05f},
        SampleCase{"on the mud, ground only", {16, 0, 0}, 10, 1, true, {9.5f, 0, 0}, 0.35f},
        SampleCase{"on the mud, ground only, small radius", {16, 0, 0}, 2, 1, false, {}, 0},
        SampleCase{"between, all areas", {11.5f, 0, 0}, 5, NavMesh::AllAreas, true, {9.5f, 0, 0}, 0.35f}),
    [](const auto& info) {
      std::string name = info.param.what;
      // Test names allow only letters, digits and underscores, so spaces, commas and apostrophes
      // are replaced. The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

// The query allows all areas, yet the hit carries just the flag of the polygon it landed on, not
// the mask that was passed in.
TEST_F(SampleField, HitReportsTheAreaOfItsPolygon) {
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({16, 0, 1}, 1, NavMesh::AllAreas, hit));
  EXPECT_EQ(hit.mask, NavAreas::FlagOf(3));
  ASSERT_TRUE(NavMesh::SamplePosition({-6, 0, 1}, 1, NavMesh::AllAreas, hit));
  EXPECT_EQ(hit.mask, NavAreas::FlagOf(NavAreas::kWalkable));
}

TEST_F(SampleField, PathToAnUnreachablePatchIsPartialAndEndsAtTheNearestReachablePoint) {
  NavMeshPath path;
  // The query succeeds even though the target cannot be reached; callers have to read the status
  // to tell a partial path from a complete one.
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {16, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(path.corners.back().x, 9.5f, 0.35f);
  // The same path object is used again, so the query must replace the earlier status and corners.
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Start, end and at least one bend make three corners. The direct line would be 16 units long,
  // so the detour has to be longer.
  EXPECT_GE(path.corners.size(), 3u) << "bends round the block";
  EXPECT_GT(path.Length(), 16.0f);
}

// Obstacles leave no walkable ground inside their outline, whatever their height: low ones that an
// agent cannot step onto, ones it cannot stand under, and ones taller than the agent whose roof
// would otherwise leave the ground beneath walkable.
class ObstacleHeightTest : public ::testing::TestWithParam<float> {};

TEST_P(ObstacleHeightTest, NothingInsideTheOutlineIsWalkable) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  scene.AddObstacle("Block", 0, 0, 4, 4, GetParam());
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  // The probes cover the centre, a point near a corner and the roof. At (1.5, 0, 1.5) the outline
  // is 0.5 away, so a radius of 0.4 cannot reach the ground outside and give a false hit.
  for (const Vector3& inside : {Vector3(0, 0, 0), Vector3(1.5f, 0, 1.5f), Vector3(0, GetParam(), 0)})
    EXPECT_FALSE(NavMesh::SamplePosition(inside, 0.4f, NavMesh::AllAreas, hit))
        << math::ToString(hit.position);
  ASSERT_TRUE(NavMesh::SamplePosition({0, 0, 0}, 4, NavMesh::AllAreas, hit));
  // The larger of the two offsets being at least 2 means the point is outside the square on at
  // least one axis.
  EXPECT_GE(std::max(std::fabs(hit.position.x), std::fabs(hit.position.z)), 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ObstacleHeightTest, ::testing::Values(0.6f, 1.5f, 5.0f),
                         [](const auto& info) {
                           // Heights are named in tenths because a dot is not allowed in a test
                           // name: 0.6 becomes tenths_6.
                           return "tenths_" + std::to_string(static_cast<int>(info.param * 10));
                         });

TEST(NavBakeTest, WalkableBoxOffersItsTopButNotItsInside) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  // The box is centred at y = 1.5 and 3 tall, so it stands on the ground with its top at y = 3,
  // and covers x and z from 2 to 8.
  scene.AddSource("Platform", {5, 1.5f, 5}, {6, 3, 6}, NavMeshSource::Role::Walkable,
                  NavMeshSource::Shape::Box);
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({5, 3.2f, 5}, 0.5f, NavMesh::AllAreas, hit));
  EXPECT_NEAR(hit.position.y, 3.0f, 0.1f);
  // From here both the top and the nearest side are 3 units away, so within 1.5 only the ground
  // beneath the box could answer.
  EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 5}, 1.5f, NavMesh::AllAreas, hit)) << "ground under the box";
  ASSERT_TRUE(NavMesh::SamplePosition({-5, 0, -5}, 0.5f, NavMesh::AllAreas, hit));
  EXPECT_NEAR(hit.position.y, 0.0f, 0.05f);
}

// At 180 degrees the ground is upside down but level again, and it still counts as walkable. At 90
// it is a vertical sheet.
struct SlopeCase {
  float degrees;
  bool walkable;
};

class SlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(SlopeTest, GroundSteeperThanTheAgentSlopeIsNotWalkable) {
  NavTestScene scene;
  auto& ramp = scene.AddGround("Ramp", 10, 10);
  ramp.transform().SetEulerAngles({GetParam().degrees, 0, 0});
  LogCapture log;
  // The return value, the current mesh and the log must agree: a ramp that is too steep gives a
  // failed bake, no mesh and a message.
  EXPECT_EQ(scene.Bake(), GetParam().walkable);
  EXPECT_EQ(NavMesh::Current() != nullptr, GetParam().walkable);
  EXPECT_EQ(log.Contains("NavMeshSurface Navigation: no walkable ground"), !GetParam().walkable);
}

INSTANTIATE_TEST_SUITE_P(Slopes, SlopeTest,
                         ::testing::Values(SlopeCase{0, true}, SlopeCase{30, true}, SlopeCase{180, true},
                                           SlopeCase{60, false}, SlopeCase{90, false}),
                         [](const auto& info) {
                           return "degrees_" + std::to_string(static_cast<int>(info.param.degrees));
                         });

TEST(NavBakeTest, BrokenMeshSourceIsReportedWithItsPathAndLeftOut) {
  NavTestScene scene;
  scene.AddGround("Ground", 10, 10);
  auto& rock = scene.AddSource("Rock", {3, 0, 3}, Vector3(1), NavMeshSource::Role::Obstacle,
                               NavMeshSource::Shape::Mesh);
  rock.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Index 7 is out of range for three vertices. The bake still succeeds, because a broken source
  // is left out and the ground remains.
  rock.triangles = {0, 1, 7};
  LogCapture log;
  EXPECT_TRUE(scene.Bake());
  EXPECT_TRUE(log.Contains("NavMeshSource Rock: triangles[2]: index 7 is outside the 3 vertices"));
  // These indices are valid but do not fill a triangle, so a different check has to report them.
  // The message differs from the first, so the shared log cannot satisfy it early.
  rock.triangles = {0, 1};
  EXPECT_TRUE(scene.Bake());
  EXPECT_TRUE(log.Contains("NavMeshSource Rock: triangles: the count 2 is not a multiple of 3"));
}

TEST(NavBakeTest, MeshObstacleCarvesItsOutlineFromTheGround) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  auto& rock = scene.AddSource("Rock", {0, 0, 0}, Vector3(1), NavMeshSource::Role::Obstacle,
                               NavMeshSource::Shape::Mesh);
  // A three-sided pyramid, 3 tall, on the ground around the origin.
  rock.vertices = {{-2, 0, -2}, {2, 0, -2}, {0, 0, 2}, {0, 3, 0}};
  // Three side faces and the base close the pyramid.
  rock.triangles = {0, 1, 3, 1, 2, 3, 2, 0, 3, 0, 2, 1};
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  // The slanted edges pass about 0.89 from the origin, so a radius of 0.5 stays within the
  // outline. The second probe is 2 units outside the edge at z = -2.
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, NavMesh::AllAreas, hit));
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, -4}, 0.5f, NavMesh::AllAreas, hit));
}

TEST(NavBakeTest, OnlyGroundWithoutObstaclesOrWithNothingWalkableLeavesNoMesh) {
  NavTestScene scene;
  scene.AddGround("Ground", 10, 10);
  ASSERT_TRUE(scene.Bake());
  ASSERT_NE(NavMesh::Current(), nullptr);
  // A mesh exists from the first bake, so the test can see it being dropped. Having nothing
  // walkable clears the current mesh, whereas rejected settings keep it.
  scene.engine.scene().Find("Ground")->SetActive(false);
  scene.AddObstacle("Lonely", 0, 0, 1, 1);
  LogCapture log;
  EXPECT_FALSE(scene.surface->Rebuild());
  EXPECT_EQ(NavMesh::Current(), nullptr);
  EXPECT_TRUE(log.Contains("NavMeshSurface Navigation: no walkable ground to bake from"));
}

// Each case limits the sources by hierarchy or by layer.
struct CollectCase {
  const char* what;
  NavMeshSurface::CollectObjects collect;
  int layerMask;
  bool childGround, otherGround;  // which of the two grounds end up walkable
};

class CollectTest : public ::testing::TestWithParam<CollectCase> {};

TEST_P(CollectTest, BakesOnlyTheSourcesInScope) {
  NavTestScene scene;
  auto& child = scene.AddGround("Near", 6, 6);
  // Near becomes a child of the surface, while Far stays outside it and is on layer 8. Far can
  // therefore be excluded either by collecting children or by a mask with bit 8 cleared.
  child.transform().SetParent(&scene.surface->transform());
  auto& other = scene.AddGround("Far", 6, 6, {20, 0, 0});
  other.gameObject().layer = 8;
  scene.surface->collectObjects = GetParam().collect;
  scene.surface->layerMask = GetParam().layerMask;
  scene.Bake();
  NavMeshHit hit;
  EXPECT_EQ(NavMesh::SamplePosition({0, 0, 0}, 0.5f, NavMesh::AllAreas, hit), GetParam().childGround);
  EXPECT_EQ(NavMesh::SamplePosition({20, 0, 0}, 0.5f, NavMesh::AllAreas, hit), GetParam().otherGround);
}

INSTANTIATE_TEST_SUITE_P(
    Scopes, CollectTest,
    ::testing::Values(CollectCase{"all", NavMeshSurface::CollectObjects::All, -1, true, true},
                      CollectCase{"children", NavMeshSurface::CollectObjects::Children, -1, true, false},
                      CollectCase{"layer_8_left_out", NavMeshSurface::CollectObjects::All, ~(1 << 8), true,
                                  false}),
    [](const auto& info) { return std::string(info.param.what); });

// blocks is the expected result: a collider carves the ground when the surface asks for colliders
// and the box is neither a trigger nor moving.
struct ColliderCase {
  const char* what;
  bool collidersAsObstacles, isTrigger, moving;
  bool blocks;
};

class ColliderObstacleTest : public ::testing::TestWithParam<ColliderCase> {};

TEST_P(ColliderObstacleTest, StaticSolidBoxCollidersBlockWhenAsked) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  auto& shed = scene.engine.scene().CreateGameObject("Shed");
  shed.transform().SetPosition({0, 1, 0});
  shed.transform().SetLocalScale({2, 1, 2});
  auto& box = shed.AddComponent<BoxCollider>();
  // The transform's scale has to be applied for this to work: unscaled, the box would reach only 1
  // unit from the centre and the probe at 1.5 would lie outside it.
  box.size = {2, 2, 2};  // 4 x 2 x 4 after the scale
  box.isTrigger = GetParam().isTrigger;
  box.moving = GetParam().moving;
  scene.surface->collidersAsObstacles = GetParam().collidersAsObstacles;
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  EXPECT_EQ(NavMesh::SamplePosition({1.5f, 0, 1.5f}, 0.4f, NavMesh::AllAreas, hit), !GetParam().blocks);
}

INSTANTIATE_TEST_SUITE_P(Colliders, ColliderObstacleTest,
                         ::testing::Values(ColliderCase{"static_solid", true, false, false, true},
                                           ColliderCase{"not_asked", false, false, false, false},
                                           ColliderCase{"trigger", true, true, false, false},
                                           ColliderCase{"moving", true, false, true, false}),
                         [](const auto& info) { return std::string(info.param.what); });

// apply is a plain function pointer, so the lambdas in the cases cannot capture anything; each
// spoils one setting on the surface it is given.
struct BadSettings {
  const char* what;
  void (*apply)(NavMeshSurface&);
  const char* message;  // follows the surface's path
  const char* advice;   // later in the same line
};

class BadSettingsTest : public ::testing::TestWithParam<BadSettings> {};

TEST_P(BadSettingsTest, AreReportedAndKeepThePreviousMesh) {
  NavTestScene scene;
  scene.AddGround("Ground", 30, 30);
  ASSERT_TRUE(scene.Bake());
  // The pointer is compared after the failed bake: settings are checked before the old mesh is
  // given up, so agents keep something to walk on.
  NavMesh* before = NavMesh::Current();
  GetParam().apply(*scene.surface);
  LogCapture log;
  EXPECT_FALSE(scene.Bake());
  EXPECT_EQ(NavMesh::Current(), before);
  std::vector<LogLine> lines = log.Lines();
  // Exactly one line is allowed, so a rejected setting must not set off further messages.
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines.front().text;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The advice may stand anywhere, because computed numbers can come between the two parts.
  EXPECT_EQ(line.rfind(std::string("NavMeshSurface Navigation: ") + GetParam().message, 0), 0u) << line;
  EXPECT_NE(line.find(GetParam().advice), std::string::npos) << line;
}

// The tiny cell size is greater than 0 and so passes the first check, but 30 units at 0.005 make
// 6000 cells per side, or 36 million in all, which the size limit refuses.
INSTANTIATE_TEST_SUITE_P(
    Settings, BadSettingsTest,
    ::testing::Values(BadSettings{"zero_cell", [](NavMeshSurface& s) { s.cellSize = 0; },
                                  "agentRadius, agentHeight, cellSize and cellHeight must be greater than 0",
                                  "not baked"},
                      BadSettings{"steep", [](NavMeshSurface& s) { s.agentSlope = 120; },
                                  "agentSlope must be from 0 to 90 degrees", "not baked"},
                      BadSettings{"tiny_cells", [](NavMeshSurface& s) { s.cellSize = 0.005f; },
                                  "the baked area is ", "cells; raise cellSize"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
