// The navigation components in scene files: authored fields, the bake on start, refused values.
#include <gtest/gtest.h>

#include "nav/nav_test_scene.h"
#include "platform/scene/scene_loader.h"

using namespace engine;

namespace {

// Both tests read this one scene. The first loads it as authored, and the second parses it and
// spoils one field before loading. The root and child indices in the rows at the end depend on the
// order of the objects in it, so reordering them there means renumbering the rows.
const std::string kFloor = std::string(VILLAGE_FIXTURES_DIR) + "/nav/village_floor.json";

// The authored values are checked before the first frame, so they come from the loader alone. The
// bake and the walk are checked after it.
TEST(NavSceneFileTest, AuthoredSurfaceBakesOnStartAndTheAuthoredAgentWalksRoundTheHouse) {
  Engine engine;
  SceneLoader::LoadScene(engine, kFloor);
  auto* surface = engine.scene().Find("Navigation")->GetComponent<NavMeshSurface>();
  ASSERT_NE(surface, nullptr);
  EXPECT_FLOAT_EQ(surface->agentRadius, 0.4f);
  EXPECT_FLOAT_EQ(surface->cellHeight, 0.1f);
  auto* bear = engine.scene().Find("Village/Bear")->GetComponent<NavMeshAgent>();
  ASSERT_NE(bear, nullptr);
  EXPECT_FLOAT_EQ(bear->speed, 5);
  EXPECT_FLOAT_EQ(bear->stoppingDistance, 0.5f);
  EXPECT_EQ(bear->avoidancePriority, 30);
  EXPECT_EQ(bear->obstacleAvoidanceType, NavMeshAgent::ObstacleAvoidanceType::MedQualityObstacleAvoidance);
  EXPECT_EQ(bear->areaMask, 1);
  EXPECT_FALSE(bear->updateRotation);

  // The surface bakes when the scene starts, so the mesh and the agent's place on it are asked for
  // only after a frame has run.
  engine.RunFrames(1);
  ASSERT_NE(NavMesh::Current(), nullptr);
  ASSERT_TRUE(bear->isOnNavMesh());
  ASSERT_TRUE(bear->SetDestination({6, 0, 0}));
  float widest = 0;
  // A pending path keeps the loop going whatever the remaining distance says meanwhile. The limit
  // of 600 frames ends the test if the bear never arrives, and the last check then fails.
  for (int frame = 0; frame < 600 && (bear->pathPending() || bear->remainingDistance() > 0.5f); ++frame) {
    engine.RunFrames(1);
    // A house 6 deep reaches 3 units to either side of its middle, so a walk straight through it
    // would never get past 3 in z.
    widest = std::max(widest, std::fabs(bear->transform().position().z));
  }
  EXPECT_GT(widest, 3.0f) << "went round the house (6 deep)";
  // The stopping distance of 0.5 plus a tolerance of 0.05.
  EXPECT_LT(navtest::Distance2D(bear->transform().position(), {6, 0, 0}), 0.55f);
}

struct BadField {
  // Used only to build the expected message. The two indices do the finding, so they must lead to
  // the object of this name.
  const char* object;  // index path into the document: root, child
  int root, child;     // child -1: the root itself
  const char* field;
  Json value;
  const char* message;
};

class BadFieldTest : public ::testing::TestWithParam<BadField> {};

TEST_P(BadFieldTest, IsRefusedNamingTheFileTheObjectAndTheField) {
  const BadField& bad = GetParam();
  Json document = SceneLoader::ParseFile(kFloor);
  Json& object =
      bad.child < 0 ? document["roots"][bad.root] : document["roots"][bad.root]["children"][bad.child];
  // Only the first component is changed, so the navigation component has to stand first in its
  // object. Assigning also adds a missing field, which is how the "destination" row gets an
  // unknown one.
  object["components"][0][bad.field] = bad.value;
  Engine engine;
  try {
    SceneLoader::LoadSceneJson(engine, document, "village_floor.json");
    // Reached only when loading did not throw.
    FAIL() << "loaded with " << bad.field << " = " << bad.value.dump();
  } catch (const SceneFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              std::string("village_floor.json: ") + bad.object + ": " + bad.message);
  }
}

// The index keeps test names unique where a field is tried twice, as in avoidancePriority_0 and
// avoidancePriority_1.
INSTANTIATE_TEST_SUITE_P(
    Values, BadFieldTest,
    ::testing::Values(
        BadField{"Village/Bear", 1, 2, "avoidancePriority", 100,
                 "NavMeshAgent.avoidancePriority: must be an integer from 0 to 99"},
        BadField{"Village/Bear", 1, 2, "avoidancePriority", -1,
                 "NavMeshAgent.avoidancePriority: must be an integer from 0 to 99"},
        BadField{"Village/Bear", 1, 2, "radius", 0, "NavMeshAgent.radius: must be greater than 0"},
        BadField{"Village/Bear", 1, 2, "speed", -2, "NavMeshAgent.speed: must be at least 0"},
        BadField{"Village/Bear", 1, 2, "obstacleAvoidanceType", 5,
                 "NavMeshAgent.obstacleAvoidanceType: must be from 0 to 4"},
        BadField{"Village/Bear", 1, 2, "stoppingDistance", "near",
                 "NavMeshAgent.stoppingDistance: expected a number, got \"near\""},
        BadField{"Village/Bear", 1, 2, "destination", Json::array({1, 2, 3}),
                 "NavMeshAgent: unknown field \"destination\""},
        BadField{"Navigation", 0, -1, "agentSlope", 95, "NavMeshSurface.agentSlope: must be from 0 to 90"},
        BadField{"Navigation", 0, -1, "cellSize", 0, "NavMeshSurface.cellSize: must be greater than 0"},
        BadField{"Navigation", 0, -1, "collectObjects", 2,
                 "NavMeshSurface.collectObjects: must be from 0 to 1"},
        BadField{"Village/Ground", 1, 0, "area", 16, "NavMeshSource.area: must be an integer from 0 to 15"},
        BadField{"Village/Ground", 1, 0, "shape", 3, "NavMeshSource.shape: must be from 0 to 2"},
        BadField{"Village/House", 1, 1, "size", Json::array({4, -3, 6}),
                 "NavMeshSource.size: must not be negative"}),
    [](const auto& info) { return std::string(info.param.field) + "_" + std::to_string(info.index); });

}  // namespace
