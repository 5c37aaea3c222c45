// Meshes baked ahead on the worker: byte for byte a bake on the frame's, taken by the bake that gathers
// the same geometry (which then bakes nothing itself), never standing in for other geometry, and a
// stop while a bake runs is clean.
#include "platform/nav/nav_bake_ahead.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "nav/nav_test_scene.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/navigation_system.h"
#include "support/temp_data_folder.h"

using namespace engine;
using navtest::NavTestScene;

namespace {

// The tile as Detour holds it once loaded (links filled in).
std::string LoadedBytes(const NavMesh& mesh) {
  const dtNavMesh& detour = mesh.detourMesh();
  const dtMeshTile* tile = detour.getTile(0);
  return std::string(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
}

// A field with a row of blocks: a bake of a few milliseconds.
NavBuildInput Field(int blocks) {
  NavBuildInput input;
  input.AddTriangle({-30, 0, -30}, {30, 0, -30}, {30, 0, 30}, 0);
  input.AddTriangle({-30, 0, -30}, {30, 0, 30}, {-30, 0, 30}, 0);
  for (int i = 0; i < blocks; ++i)
    input.AddBox(
        glm::scale(glm::translate(glm::mat4(1), Vector3(-25 + 2.5f * i, 1, 3 * (i % 3))), Vector3(1, 2, 1)),
        NavBuildInput::kObstacle, 0.4f);
  return input;
}

std::uint64_t KeyOf(const NavBuildInput& input) {
  return NavBakeCache::KeyOf(input, NavBuildSettings{});
}

bool Walkable(const Vector3& point) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(point, 0.3f, NavMesh::AllAreas, hit);
}

TEST(NavBakeAhead, GivesTheTileABakeOnTheCallingThreadGivesAndNothingForUnaskedKeys) {
  const NavBuildInput input = Field(12);
  NavBakeAhead ahead;
  ahead.Request(KeyOf(input), input, NavBuildSettings{});
  ahead.Settle();
  std::optional<NavBakeAhead::Mesh> mesh = ahead.Take(KeyOf(input));
  ASSERT_TRUE(mesh);
  EXPECT_TRUE(mesh->baked);
  EXPECT_EQ(mesh->tile, NavMeshBuilder::BakeTile(input, NavBuildSettings{}));
  EXPECT_FALSE(ahead.Take(KeyOf(Field(11))));
  EXPECT_EQ(ahead.counts().bakes, 1);
}

// Whichever way the worker and the requests interleave, a key is only ever answered with its own mesh,
// and the newer request is always served.
TEST(NavBakeAhead, ASupersededRequestNeverAnswersForTheNewerGeometry) {
  const NavBuildInput older = Field(20), newer = Field(21);
  const std::string newerTile = NavMeshBuilder::BakeTile(newer, NavBuildSettings{});
  const std::string olderTile = NavMeshBuilder::BakeTile(older, NavBuildSettings{});
  for (int round = 0; round < 10; ++round) {
    NavBakeAhead ahead;
    ahead.Request(KeyOf(older), older, NavBuildSettings{});
    ahead.Request(KeyOf(newer), newer, NavBuildSettings{});
    ahead.Settle();
    std::optional<NavBakeAhead::Mesh> taken = ahead.Take(KeyOf(newer));
    ASSERT_TRUE(taken) << "round " << round;
    EXPECT_EQ(taken->tile, newerTile);
    const NavBakeAhead::Counts counts = ahead.counts();
    EXPECT_EQ(counts.bakes + counts.superseded, 2) << "the older one is baked or dropped, not both";
    if (std::optional<NavBakeAhead::Mesh> old = ahead.Take(KeyOf(older))) {
      EXPECT_EQ(old->tile, olderTile);
    }
  }
}

TEST(NavBakeAhead, StoppingWhileABakeRunsFinishesItAndWritesWhatWasKept) {
  TempDataFolder folder;
  NavBakeCache::SetFolders(folder.File("navcache"));
  const NavBuildInput small = Field(1);
  {
    NavBakeAhead ahead;
    ahead.Keep(KeyOf(small), NavMeshBuilder::BakeTile(small, NavBuildSettings{}));
    ahead.Request(1, Field(40), NavBuildSettings{});
    ahead.Request(2, Field(39), NavBuildSettings{});  // dropped unstarted, or waits: the stop drops it
  }
  EXPECT_TRUE(std::filesystem::exists(folder.File("navcache/" + NavBakeCache::FileName(KeyOf(small)))));
  NavBakeCache::SetFolders("");
}

class SurfaceBakeAheadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scene.AddGround("Ground", 20, 20);
    scene.AddObstacle("Block", 0, 0, 4, 4);
  }
  NavBakeAhead& ahead() { return scene.engine.System<NavigationSystem>().bakeAhead(); }
  NavTestScene scene;
};

TEST_F(SurfaceBakeAheadTest, ABakeOfGeometryAskedForAheadTakesItsMeshAndBakesNothingOnItsThread) {
  scene.surface->BakeAhead(scene.surface->CollectSources());
  ahead().Settle();
  const long long before = NavMeshBuilder::tilesBakedOnThisThread();
  ASSERT_TRUE(scene.Bake());
  EXPECT_EQ(NavMeshBuilder::tilesBakedOnThisThread(), before);
  EXPECT_FALSE(Walkable({0, 0, 0}));
  const std::string inUse = LoadedBytes(*NavMesh::Current());
  EXPECT_EQ(inUse,
            LoadedBytes(*NavMeshBuilder::Build(scene.surface->CollectSources(), scene.surface->settings())));
}

// The geometry asked for ahead is what the next bake will see once the block goes; until then a bake
// must not take it, and once it goes the newest request's mesh is the one taken.
TEST_F(SurfaceBakeAheadTest, OnlyTheMeshOfTheGeometryABakeGathersIsTaken) {
  GameObject& block = *scene.engine.scene().Find("Block");
  const ActivityChanges blockGone{{&block, false}};
  scene.surface->BakeAhead(scene.surface->CollectSources());
  scene.surface->BakeAhead(scene.surface->CollectSources(blockGone));
  ahead().Settle();

  scene.AddObstacle("Another", 6, 6, 2, 2);
  long long before = NavMeshBuilder::tilesBakedOnThisThread();
  ASSERT_TRUE(scene.Bake());
  EXPECT_EQ(NavMeshBuilder::tilesBakedOnThisThread(), before + 1) << "geometry nobody asked for is baked";
  EXPECT_FALSE(Walkable({6, 0, 6}));

  scene.engine.scene().Find("Another")->SetActive(false);
  block.SetActive(false);
  before = NavMeshBuilder::tilesBakedOnThisThread();
  ASSERT_TRUE(scene.Bake());
  EXPECT_EQ(NavMeshBuilder::tilesBakedOnThisThread(), before);
  EXPECT_TRUE(Walkable({0, 0, 0})) << "the mesh with the block stood in";
}

// Shown and hidden objects, and a source under a hidden parent that a change shows.
TEST_F(SurfaceBakeAheadTest, ActivityChangesGatherWhatTheSceneGathersOnceTheyAreMade) {
  GameObject& block = *scene.engine.scene().Find("Block");
  GameObject& pen = scene.engine.scene().CreateGameObject("Pen");
  scene.AddObstacle("Fence", 5, -5, 2, 2).transform().SetParent(&pen.transform());
  GameObject& parked = scene.AddObstacle("Parked", -5, 5, 2, 2).gameObject();
  pen.SetActive(false);
  parked.SetActive(false);
  const NavBuildSettings settings = scene.surface->settings();
  const std::uint64_t now = NavBakeCache::KeyOf(scene.surface->CollectSources(), settings);
  const std::uint64_t ahead = NavBakeCache::KeyOf(
      scene.surface->CollectSources({{&block, false}, {&pen, true}, {&parked, true}}), settings);
  EXPECT_NE(ahead, now);
  block.SetActive(false);
  pen.SetActive(true);
  parked.SetActive(true);
  EXPECT_EQ(NavBakeCache::KeyOf(scene.surface->CollectSources(), settings), ahead);
}

}  // namespace
