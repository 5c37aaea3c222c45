// Baking from physics colliders: mesh and box colliders as walkable ground with collidersAsGround,
// spheres, capsules and meshes as obstacles with collidersAsObstacles, where the transform puts them,
// and the colliders that never count (triggers, moving, disabled, deactivated, other layers).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>

#include "nav/nav_test_scene.h"
#include "platform/log/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/sphere_collider.h"

using namespace engine;
using navtest::Distance2D;
using navtest::NavTestScene;

namespace {

// Bakes a navigation mesh from scenes holding physics colliders and probes the result with point
// samples and paths. The ground tests build a floor from mesh or box colliders and check where the
// mesh lies and when the bake fails for want of ground. The obstacle tests put one shape across a
// straight route and check whether the path bends around it. In both parameterised suites a case
// changes the collider or the surface before the bake, since the bake reads the scene as it stands
// at that moment. One expected flag per case then drives several checks.
std::string TestName(const char* what) {
  std::string name = what;
  // GoogleTest accepts only letters, digits and underscores in parameter names, so "not asked"
  // becomes "not_asked". The cast is needed because isalnum is undefined for negative char values.
  for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
}

// The sample succeeds when walkable mesh lies within the given range, not only exactly at the
// point. A check that expects false therefore needs a range shorter than the distance to the
// nearest walkable place.
bool OnMesh(const Vector3& point, float within) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(point, within, NavMesh::AllAreas, hit);
}

// Horizontal distance from `point` to the segment from `a` to `b`.
float DistanceToSegment2D(const Vector2& point, const Vector2& a, const Vector2& b) {
  Vector2 ab = b - a;
  // The clamp keeps the nearest point on the segment instead of on the endless line, and a segment
  // of zero length takes 0 rather than dividing by zero. With a = (-8, 0), b = (8, 0) and the
  // point (0, 3), along is 128 / 256 = 0.5, the nearest point is (0, 0) and the distance is 3.
  float along = glm::dot(ab, ab) > 0 ? std::clamp(glm::dot(point - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f) : 0;
  return glm::length(point - (a + along * ab));
}

// Measures to the path's segments, not just its corners, because a long segment can cut through a
// footprint while both of its ends are far away. A path with fewer than two corners has no segment
// and gives the largest float. The y of the Vector2 holds world z.
float ClosestApproach2D(const NavMeshPath& path, const Vector2& point) {
  float closest = std::numeric_limits<float>::max();
  for (size_t i = 1; i < path.corners.size(); ++i)
    closest = std::min(closest, DistanceToSegment2D(point, {path.corners[i - 1].x, path.corners[i - 1].z},
                                                    {path.corners[i].x, path.corners[i].z}));
  return closest;
}

// ---- Ground -------------------------------------------------------------------------------------

// A 20 x 20 floor made of the built-in "plane" mesh collider scaled by 2, top at y = 0.
MeshCollider& AddMeshFloor(NavTestScene& scene) {
  auto& floor = scene.engine.scene().CreateGameObject("Floor");
  floor.transform().SetLocalScale({2, 1, 2});
  auto& collider = floor.AddComponent<MeshCollider>();
  collider.mesh = "plane";
  return collider;
}

struct GroundCase {
  const char* what;
  bool collidersAsGround;
  // Runs after both switches are set and before the bake, so a case may change the surface as well
  // as the floor.
  std::function<void(NavTestScene&, MeshCollider&)> apply;
  bool walkable;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in a
// failure instead of its raw bytes. It has to stay in the same namespace as the type.
void PrintTo(const GroundCase& c, std::ostream* out) {
  *out << c.what;
}

class MeshFloorTest : public ::testing::TestWithParam<GroundCase> {};

TEST_P(MeshFloorTest, IsWalkableOnlyWhenAskedAndStaticAndSolid) {
  NavTestScene scene;
  MeshCollider& floor = AddMeshFloor(scene);
  scene.surface->collidersAsGround = GetParam().collidersAsGround;
  scene.surface->collidersAsObstacles = true;  // asking for obstacles never makes ground
  GetParam().apply(scene, floor);
  // The capture has to exist before the bake, or the message checked below would be missed.
  LogCapture log;
  // The floor is the only possible ground in the scene, so leaving it out makes the whole bake
  // fail. That is why one flag decides the result, the log message and the sample.
  EXPECT_EQ(scene.Bake(), GetParam().walkable);
  EXPECT_EQ(log.Contains("no walkable ground to bake from"), !GetParam().walkable);
  EXPECT_EQ(OnMesh({3, 0, -4}, 0.3f), GetParam().walkable);
}

INSTANTIATE_TEST_SUITE_P(
    Floors, MeshFloorTest,
    ::testing::Values(
        GroundCase{"asked", true, [](NavTestScene&, MeshCollider&) {}, true},
        GroundCase{"not asked", false, [](NavTestScene&, MeshCollider&) {}, false},
        GroundCase{"trigger", true, [](NavTestScene&, MeshCollider& c) { c.isTrigger = true; }, false},
        GroundCase{"moving", true, [](NavTestScene&, MeshCollider& c) { c.moving = true; }, false},
        GroundCase{"disabled", true, [](NavTestScene&, MeshCollider& c) { c.SetEnabled(false); }, false},
        GroundCase{"deactivated", true,
                   [](NavTestScene&, MeshCollider& c) { c.gameObject().SetActive(false); }, false},
        GroundCase{"layer left out", true,
                   [](NavTestScene& s, MeshCollider& c) {
                     c.gameObject().layer = 8;
                     // Clears bit 8 and leaves the other bits set, so the floor's layer is the
                     // only one left out.
                     s.surface->layerMask = ~(1 << 8);
                   },
                   false},
        GroundCase{"no triangles", true,
                   [](NavTestScene&, MeshCollider& c) {
                     // The mesh name is still "plane" here. Expecting no ground shows that
                     // authored vertices replace the built-in mesh, with no falling back to it
                     // when the triangles are missing.
                     c.vertices = {{-10, 0, -10}, {10, 0, -10}, {0, 0, 10}};
                     c.triangles.clear();
                   },
                   false},
        GroundCase{"authored vertices", true,
                   [](NavTestScene&, MeshCollider& c) {
                     // The corners are in local space, so the floor's scale of 2 turns this 10 x
                     // 10 square into 20 x 20. The two triangles share the diagonal from vertex 0
                     // to vertex 2.
                     c.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
                     c.triangles = {0, 1, 2, 0, 2, 3};
                   },
                   true}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(MeshColliderGround, AnAgentWalksAcrossIt) {
  NavTestScene scene;
  AddMeshFloor(scene);
  scene.surface->collidersAsGround = true;
  ASSERT_TRUE(scene.Bake());
  auto& agent = scene.AddAgent("Walker", {-8, 0, -8});
  const Vector3 goal{8, 0, 8};
  ASSERT_TRUE(agent.SetDestination(goal));
  EXPECT_TRUE(scene.RunUntil([&] { return Distance2D(agent.transform().position(), goal) < 0.1f; }, 15));
  EXPECT_NEAR(agent.transform().position().y, 0, 0.1f);
}

TEST(MeshColliderGround, BrokenMeshIsReportedWithItsPathAndLeftOut) {
  NavTestScene scene;
  MeshCollider& floor = AddMeshFloor(scene);
  floor.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}};
  // Three vertices allow the indices 0 to 2, so the 9 at position 2 is out of range. The message
  // has to name both the position and the value, and the bake fails because no other ground
  // exists.
  floor.triangles = {0, 1, 9};
  scene.surface->collidersAsGround = true;
  LogCapture log;
  EXPECT_FALSE(scene.Bake());
  EXPECT_TRUE(
      log.Contains("MeshCollider on \"Floor\": triangles[2] = 9 is not one of the 3 vertices; left out of "
                   "the navigation bake"));
}

// A 1 x 1 quad (the built-in "quad", upright and facing -Z) laid flat, stretched and turned by its own
// and its parent's transform and shifted by the collider's centre: the mesh lies where the physics
// world has it, not at the origin or at its authored size.
TEST(MeshColliderGround, TurnedAndScaledMeshBakesWhereItIsInTheWorld) {
  NavTestScene scene;
  auto& parent = scene.engine.scene().CreateGameObject("Yard");
  parent.transform().SetPosition({20, 1, -10});
  parent.transform().SetRotation(glm::angleAxis(30 * math::kDeg2Rad, Vector3(0, 1, 0)));
  parent.transform().SetLocalScale(Vector3(2));
  auto& tile = scene.engine.scene().CreateGameObject("Tile");
  tile.transform().SetParent(&parent.transform(), false);
  // A quarter turn about x carries -Z to +Y, so the upright quad ends up facing upwards and can be
  // walked on.
  tile.transform().SetLocalRotation(glm::angleAxis(90 * math::kDeg2Rad, Vector3(1, 0, 0)));
  tile.transform().SetLocalScale({6, 3, 1});  // 12 x 6 in the world
  auto& collider = tile.AddComponent<MeshCollider>();
  collider.mesh = "quad";
  // The centre is in local units and goes through both scales: 0.2 * 6 * 2 moves the tile 2.4
  // along its own turned x axis.
  collider.center = {0.2f, 0, 0};
  scene.surface->collidersAsGround = true;
  ASSERT_TRUE(scene.Bake());

  // Maps a point of the quad's local XY plane to the world, centre included, so the probes below
  // follow the turn, the scale and the shift.
  auto world = [&](float x, float y) {
    return tile.transform().TransformPoint(collider.center + Vector3(x, y, 0));
  };
  // The quad reaches 0.5 from its middle. A probe at 0.35 is 0.15 * 12 = 1.8 inside the edge along
  // x, and one at 0.3 is 0.2 * 6 = 1.2 inside along y, which leaves room for the border the bake
  // trims off for the agent's radius.
  for (const Vector3& local : {Vector3(0, 0, 0), Vector3(0.35f, 0.3f, 0), Vector3(-0.35f, -0.3f, 0),
                               Vector3(-0.35f, 0.3f, 0), Vector3(0.35f, -0.3f, 0)}) {
    Vector3 point = world(local.x, local.y);
    NavMeshHit hit;
    ASSERT_TRUE(NavMesh::SamplePosition(point, 0.3f, NavMesh::AllAreas, hit)) << math::ToString(point);
    // The tile sits at its parent's height of 1, and the shift along local x is level, so it does
    // not change the height.
    EXPECT_NEAR(hit.position.y, 1, 0.1f);
    EXPECT_LT(Distance2D(hit.position, point), 0.05f);
  }
  // These lie beyond the edge by 0.25 * 12 = 3 along x and 0.25 * 6 = 1.5 along y, both more than
  // the search range of 0.4.
  for (const Vector3& local : {Vector3(0.75f, 0, 0), Vector3(-0.75f, 0, 0), Vector3(0, 0.75f, 0)})
    EXPECT_FALSE(OnMesh(world(local.x, local.y), 0.4f)) << "outside the tile";
  // The parent stands about 22 away from the origin, so finding mesh here would mean the transform
  // was not applied.
  EXPECT_FALSE(OnMesh({0, 0, 0}, 3)) << "at the origin";
}

TEST(BoxGroundTest, BoxColliderOffersItsTopButNotItsInside) {
  NavTestScene scene;
  auto& slab = scene.engine.scene().CreateGameObject("Slab");
  slab.transform().SetPosition({0, -1, 0});
  slab.transform().SetLocalScale({2, 1, 2});
  slab.AddComponent<BoxCollider>().size = {8, 2, 8};  // 16 x 2 x 16, top at y = 0
  auto& platform = scene.engine.scene().CreateGameObject("Platform");
  // With a height of 3 and its centre at 1.5, the platform stands on the slab and its top is at y
  // = 3. It covers x and z from 1 to 5.
  platform.transform().SetPosition({3, 1.5f, 3});
  platform.AddComponent<BoxCollider>().size = {4, 3, 4};
  scene.surface->collidersAsGround = true;
  ASSERT_TRUE(scene.Bake());
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({-4, 0.2f, -4}, 0.5f, NavMesh::AllAreas, hit));
  EXPECT_NEAR(hit.position.y, 0, 0.1f);
  ASSERT_TRUE(NavMesh::SamplePosition({3, 3.2f, 3}, 0.5f, NavMesh::AllAreas, hit));
  EXPECT_NEAR(hit.position.y, 3, 0.1f);
  // The nearest open part of the slab is 2 away to the side and the platform's top is 3 above,
  // both out of range. Only slab surface left walkable inside the box could be found here.
  EXPECT_FALSE(OnMesh({3, 0, 3}, 1.5f)) << "under the platform";
}

// ---- Obstacles ----------------------------------------------------------------------------------

// Ground 20 x 20 with one collider standing across the straight line from (-8, 0, 0) to (8, 0, 0).
struct ObstacleCase {
  const char* what;
  std::function<Collider&(GameObject&)> make;  // the object stands at (0, 0, 0)
  // The y of each Vector2 holds world z. Round shapes use the same point twice; the lying capsule
  // uses z = -3.25 and 3.25, which with a reach of 0.75 gives its ends at -4 and 4.
  Vector2 footprintA, footprintB;              // the collider's footprint: within `reach` of this segment
  float reach;
  std::function<void(Collider&)> apply;
  bool blocks;
};

void PrintTo(const ObstacleCase& c, std::ostream* out) {
  *out << c.what;
}

Collider& Sphere(GameObject& object) {
  // The collider's centre offset is scaled as well, so the sphere's middle is at 1 + 0.5 * 2 = 2,
  // exactly one scaled radius above the ground.
  object.transform().SetPosition({0, 1, 0});
  object.transform().SetLocalScale(Vector3(2));
  auto& sphere = object.AddComponent<SphereCollider>();
  sphere.radius = 1;             // 2 after the scale
  sphere.center = {0, 0.5f, 0};  // centre at y = 2, bottom on the ground
  return sphere;
}

Collider& UprightCapsule(GameObject& object) {
  object.transform().SetPosition({0, 2, 0});
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.radius = 1.5f;
  // The height includes both round caps, so a capsule 4 high centred at y = 2 just touches the
  // ground.
  capsule.height = 4;
  return capsule;
}

// Lying along z, stretched to 8 long: its footprint runs from z = -4 to 4, 1.5 wide.
Collider& LyingCapsule(GameObject& object) {
  object.transform().SetPosition({0, 0.75f, 0});
  object.transform().SetLocalScale({1, 1, 2});
  auto& capsule = object.AddComponent<CapsuleCollider>();
  capsule.radius = 0.75f;
  capsule.height = 4;
  // Direction 2 is the z axis, the one stretched by 2, so the length becomes 4 * 2 = 8. The scale
  // across the capsule is 1, so its radius stays 0.75 and it rests on the ground.
  capsule.direction = 2;
  return capsule;
}

// The built-in unit cube turned 45 degrees and scaled to 3 x 2 x 3.
Collider& MeshBlock(GameObject& object) {
  object.transform().SetPosition({0, 1, 0});
  // The turn points the block's corners along x and z, where they reach 1.5 * sqrt(2), about 2.12.
  // The case gives a reach of 1.5, the distance to the flat sides, because only that circle is
  // covered in every direction.
  object.transform().SetEulerAngles({0, 45, 0});
  object.transform().SetLocalScale({3, 2, 3});
  auto& mesh = object.AddComponent<MeshCollider>();
  mesh.mesh = "box";
  return mesh;
}

// Stands in the cases that test a shape just as its maker built it.
void Keep(Collider&) {}

class ColliderObstacleShapeTest : public ::testing::TestWithParam<ObstacleCase> {};

TEST_P(ColliderObstacleShapeTest, BlocksTheStraightPathOnlyWhenStaticAndSolid) {
  const ObstacleCase& c = GetParam();
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  Collider& collider = c.make(scene.engine.scene().CreateGameObject("Obstacle"));
  c.apply(collider);
  scene.surface->collidersAsObstacles = true;
  ASSERT_TRUE(scene.Bake());

  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  // The path is complete even when blocked: the longest shape spans z from -4 to 4 on ground that
  // runs from -10 to 10, so there is a way round.
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // Points well inside the footprint: its middle and near both ends.
  Vector2 mid = (c.footprintA + c.footprintB) * 0.5f;
  // Steps a tenth of the way from each end towards the middle: -3.25 becomes -2.925 for the lying
  // capsule. For the other shapes both points fall on the middle.
  Vector2 nearA = c.footprintA + (mid - c.footprintA) * 0.1f,
          nearB = c.footprintB + (mid - c.footprintB) * 0.1f;
  // The last probe leaves the middle sideways. For the sphere it is 1.6 out, where the underside
  // hangs 2 - sqrt(4 - 2.56) = 0.8 above the ground, so the ground under the overhang has to be
  // blocked too and not just the point of contact.
  for (const Vector2& inside : {mid, nearA, nearB, mid + Vector2(0.8f * c.reach, 0)})
    EXPECT_EQ(OnMesh({inside.x, 0, inside.y}, 0.2f), !c.blocks) << inside.x << ", " << inside.y;
  if (c.blocks) {
    // Start and end are two corners, so a third one means the path bends.
    EXPECT_GE(path.corners.size(), 3u) << "goes around";
    float closest = std::numeric_limits<float>::max();
    for (const Vector2& p : {c.footprintA, mid, c.footprintB})
      closest = std::min(closest, ClosestApproach2D(path, p));
    EXPECT_GE(closest, c.reach) << "keeps out of the footprint";
  } else {
    EXPECT_EQ(path.corners.size(), 2u) << "straight through";
    // A straight run from x = -8 to x = 8 is 16 long.
    EXPECT_NEAR(path.Length(), 16, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderObstacleShapeTest,
    ::testing::Values(
        ObstacleCase{"sphere", Sphere, {0, 0}, {0, 0}, 2, Keep, true},
        ObstacleCase{
            "sphere trigger", Sphere, {0, 0}, {0, 0}, 2, [](Collider& c) { c.isTrigger = true; }, false},
        ObstacleCase{"sphere moving", Sphere, {0, 0}, {0, 0}, 2, [](Collider& c) { c.moving = true; }, false},
        ObstacleCase{
            "sphere disabled", Sphere, {0, 0}, {0, 0}, 2, [](Collider& c) { c.SetEnabled(false); }, false},
        ObstacleCase{"sphere deactivated",
                     Sphere,
                     {0, 0},
                     {0, 0},
                     2,
                     [](Collider& c) { c.gameObject().SetActive(false); },
                     false},
        ObstacleCase{"sphere above the agents",
                     Sphere,
                     {0, 0},
                     {0, 0},
                     2,
                     [](Collider& c) {
                       // The middle moves up to 4 + 0.5 * 2 = 5 and the underside to 3, so the
                       // agents have room to pass beneath and the path stays straight.
                       c.transform().SetPosition({0, 4, 0});
                     },
                     false},
        ObstacleCase{"upright capsule", UprightCapsule, {0, 0}, {0, 0}, 1.5f, Keep, true},
        ObstacleCase{"upright capsule trigger",
                     UprightCapsule,
                     {0, 0},
                     {0, 0},
                     1.5f,
                     [](Collider& c) { c.isTrigger = true; },
                     false},
        ObstacleCase{"upright capsule deactivated",
                     UprightCapsule,
                     {0, 0},
                     {0, 0},
                     1.5f,
                     [](Collider& c) { c.gameObject().SetActive(false); },
                     false},
        ObstacleCase{"lying capsule", LyingCapsule, {0, -3.25f}, {0, 3.25f}, 0.75f, Keep, true},
        ObstacleCase{"lying capsule moving",
                     LyingCapsule,
                     {0, -3.25f},
                     {0, 3.25f},
                     0.75f,
                     [](Collider& c) { c.moving = true; },
                     false},
        ObstacleCase{"mesh", MeshBlock, {0, 0}, {0, 0}, 1.5f, Keep, true},
        ObstacleCase{
            "mesh trigger", MeshBlock, {0, 0}, {0, 0}, 1.5f, [](Collider& c) { c.isTrigger = true; }, false}),
    [](const auto& info) { return TestName(info.param.what); });

TEST(ColliderObstacles, NothingBlocksUnlessAsked) {
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  // The three makers place their shapes over the origin, so the single sample there would notice
  // any one of them being counted.
  for (auto make : {Sphere, UprightCapsule, MeshBlock})
    make(scene.engine.scene().CreateGameObject("Obstacle"));
  ASSERT_TRUE(scene.Bake());
  EXPECT_TRUE(OnMesh({0, 0, 0}, 0.2f));
}

// With both switches a mesh collider is ground and a sphere on it an obstacle.
TEST(ColliderObstacles, SphereBlocksOnAMeshColliderFloor) {
  NavTestScene scene;
  AddMeshFloor(scene);
  Sphere(scene.engine.scene().CreateGameObject("Boulder"));
  scene.surface->collidersAsGround = true;
  scene.surface->collidersAsObstacles = true;
  ASSERT_TRUE(scene.Bake());
  EXPECT_FALSE(OnMesh({0, 0, 0}, 0.2f));
  NavMeshPath path;
  ASSERT_TRUE(NavMesh::CalculatePath({-8, 0, 0}, {8, 0, 0}, NavMesh::AllAreas, path));
  EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
  // The boulder's radius is 1 * 2 = 2 after its scale, so the path has to stay at least that far
  // from its middle.
  EXPECT_GE(ClosestApproach2D(path, {0, 0}), 2);
}

// An object's NavMeshSource describes it for the bake; its colliders are left out.
TEST(ColliderObstacles, ObjectWithANavMeshSourceKeepsToItsSource) {
  NavTestScene scene;
  auto& ground = scene.AddGround("Ground", 20, 20);
  // The maker also moves and scales the ground object itself. If the sphere were counted it would
  // cover the origin, so finding mesh there at the raised height shows that it was left out.
  Sphere(ground.gameObject());  // lifts the ground to y = 1
  scene.surface->collidersAsGround = true;
  scene.surface->collidersAsObstacles = true;
  ASSERT_TRUE(scene.Bake());
  EXPECT_TRUE(OnMesh({0, 1, 0}, 0.2f));
}

}  // namespace
