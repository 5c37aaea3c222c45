// The village's first navigation mesh matches the level it starts at: the clouds over locked areas
// beside open land are cut from it and the walls between open areas (hidden) are not, both on a
// fresh start and when a saved game starts at a later level.
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <string>

#include "animals/bear.h"
#include "platform/nav/nav_bake_ahead.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
#include "platform/nav/navigation_system.h"
#include "world/area_walls.h"
#include "world/village_session.h"

namespace {

// On the mesh near the ground under `point`.
bool Walkable(engine::Vector3 point) {
  point.y = 0;
  engine::NavMeshHit hit;
  return engine::NavMesh::SamplePosition(point, 0.5f, engine::NavMesh::AllAreas, hit);
}

// Every locked area whose cloud shows is off the mesh; returns how many there are.
int ExpectShownCloudsCut(VillageSession& session) {
  int shown = 0;
  for (Area* area : session.areas()) {
    if (area->IsUnlocked() || !area->lockedElements || !area->lockedElements->activeInHierarchy()) continue;
    ++shown;
    EXPECT_FALSE(Walkable(area->transform().position())) << area->gameObject().name << "'s cloud is walkable";
  }
  return shown;
}

TEST(VillageNavigationAtStart, AFreshVillageCutsTheCloudsOfTheLockedAreasBesideOpenLand) {
  VillageSession session;
  session.Start();
  ASSERT_EQ(session.manager().GetLevel(), 1);
  EXPECT_GT(ExpectShownCloudsCut(session), 0);
}

TEST(VillageNavigationAtStart, ASavedLaterLevelStartsWithItsHiddenWallsOpenAndItsCloudsCut) {
  VillageSession session;
  session.Start();
  while (session.manager().GetLevel() < 3) session.manager().LevelUp();
  session.Restart();
  ASSERT_EQ(session.manager().GetLevel(), 3);
  ExpectShownCloudsCut(session);
  // The wall between two open neighbours is hidden, and its middle is walkable from the first frame.
  int hidden = 0;
  for (Area* area : session.areas()) {
    if (!area->IsUnlocked() || !area->areaWalls) continue;
    for (const engine::Ref<engine::GameObject>& wall :
         {area->areaWalls->rightWall, area->areaWalls->frontWall}) {
      if (!wall || wall->activeSelf()) continue;
      ++hidden;
      EXPECT_TRUE(Walkable(wall->transform().position())) << area->gameObject().name << "/" << wall->name;
    }
  }
  EXPECT_GT(hidden, 0);
}

// The build keeps the meshes of the bot's level-ups; a fresh game leveling up the same way loads its
// mesh from there and bakes nothing, on any thread; without them the bake ahead bakes it, not the frame.
TEST(VillageNavigationAtLevelUp, ALevelUpWhoseMeshWasPrebakedLoadsItInsteadOfBaking) {
  TempDataFolder prebaked;
  engine::NavBakeCache::SetFolders(prebaked.path());
  {
    VillageSession ahead;
    ahead.Start();
    ahead.manager().LevelUp();
  }
  ASSERT_EQ(prebaked.FilesStartingWith("navmesh-").size(), 2u) << "the first start's mesh and level 2's";

  struct Case {
    const char* name;
    bool withPrebaked;
    long long bakes;  // the first start's and level 2's, on any thread
  };
  for (const Case& c : {Case{"prebaked", true, 0}, Case{"nothing kept", false, 2}}) {
    SCOPED_TRACE(c.name);
    VillageSession session;
    engine::NavBakeCache::SetFolders(
        session.folder().File("navcache"),
        c.withPrebaked ? std::vector<std::string>{prebaked.path()} : std::vector<std::string>{});
    const long long before = engine::NavMeshBuilder::tilesBaked();
    session.Start();
    session.RunSeconds(0.5);  // the first geometry stands still: the next level's is asked for
    session.engine().System<engine::NavigationSystem>().bakeAhead().Settle();
    const long long onThisThread = engine::NavMeshBuilder::tilesBakedOnThisThread();
    session.manager().LevelUp();
    EXPECT_EQ(engine::NavMeshBuilder::tilesBaked() - before, c.bakes);
    EXPECT_EQ(engine::NavMeshBuilder::tilesBakedOnThisThread(), onThisThread);
    EXPECT_EQ(session.manager().GetLevel(), 2);
    EXPECT_GT(ExpectShownCloudsCut(session), 0);
  }
  engine::NavBakeCache::SetFolders("");
}

// The tile as Detour holds it once loaded.
std::string LoadedBytes(const engine::NavMesh& mesh) {
  const dtNavMesh& detour = mesh.detourMesh();
  const dtMeshTile* tile = detour.getTile(0);
  return std::string(reinterpret_cast<const char*>(tile->data), static_cast<size_t>(tile->dataSize));
}

// A level-up's geometry depends on what was built before it, so no mesh kept beforehand covers every
// game: buying a chunk before each level-up gives geometry nothing was kept for. The mesh of each
// level-up is gathered and baked ahead, and the level-up takes it: nothing is baked on its frame, and
// the mesh is the one a bake on the frame gives. (The player and the bears are put away: they strike
// the houses they stand by, which shake, and geometry in motion is not baked ahead.)
TEST(VillageNavigationAtLevelUp, EveryLevelUpAfterANewChunkTakesTheMeshBakedAheadByteForByte) {
  VillageSession session;
  engine::NavBakeCache::SetFolders(session.folder().File("navcache"));
  session.Start();
  session.engine().scene().FindWithTag("Player")->SetActive(false);
  for (Bear* bear : session.engine().scene().FindObjectsOfType<Bear>(true))
    bear->gameObject().SetActive(false);
  engine::NavMeshSurface& surface = *session.manager().navMeshSurface;
  int levelUps = 0;
  while (session.manager().CanLevelUp()) {
    for (Chunk* chunk : session.chunks())
      if (chunk->gameObject().activeInHierarchy() && !chunk->IsUnlocked()) {
        session.Give(chunk->cropType, chunk->GetCurrentPrice());
        while (!chunk->IsUnlocked()) chunk->TryUnlock();
        break;
      }
    session.RunSeconds(1);  // the chunk's field grows in over a moment
    session.engine().System<engine::NavigationSystem>().bakeAhead().Settle();
    const long long before = engine::NavMeshBuilder::tilesBakedOnThisThread();
    session.manager().LevelUp();
    SCOPED_TRACE("level " + std::to_string(session.manager().GetLevel()));
    EXPECT_EQ(engine::NavMeshBuilder::tilesBakedOnThisThread(), before);
    EXPECT_EQ(LoadedBytes(*engine::NavMesh::Current()),
              LoadedBytes(*engine::NavMeshBuilder::Build(surface.CollectSources(), surface.settings())));
    ++levelUps;
  }
  EXPECT_GE(levelUps, 5);
  engine::NavBakeCache::SetFolders("");
}

}  // namespace
