// The village's first navigation mesh matches the level it starts at: the clouds over locked areas
// beside open land are cut from it and the walls between open areas (hidden) are not, both on a
// fresh start and when a saved game starts at a later level.
#include <gtest/gtest.h>

#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh.h"
#include "platform/nav/nav_mesh_builder.h"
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
// mesh from there instead of baking on that frame, and without them it bakes.
TEST(VillageNavigationAtLevelUp, ALevelUpWhoseMeshWasBakedAheadLoadsItInsteadOfBaking) {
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
    long long bakes;
  };
  for (const Case& c : {Case{"baked ahead", true, 0}, Case{"nothing kept", false, 1}}) {
    SCOPED_TRACE(c.name);
    VillageSession session;
    engine::NavBakeCache::SetFolders(
        session.folder().File("navcache"),
        c.withPrebaked ? std::vector<std::string>{prebaked.path()} : std::vector<std::string>{});
    session.Start();
    const long long before = engine::NavMeshBuilder::tilesBaked();
    session.manager().LevelUp();
    EXPECT_EQ(engine::NavMeshBuilder::tilesBaked() - before, c.bakes);
    EXPECT_EQ(session.manager().GetLevel(), 2);
    EXPECT_GT(ExpectShownCloudsCut(session), 0);
  }
  engine::NavBakeCache::SetFolders("");
}

}  // namespace
