// Bodies caught inside each other in the village: a fresh village has none, while an animal put on
// the player, an animal put into a crate or a tree and the player put on a villager are each found;
// bodies touching within the tolerance are not.
#include "app/body_overlaps.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/attribution/attribution_sdk.h"
#include "platform/loop/engine.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_data_folder.h"
#include "village/player.h"

namespace {

using engine::Vector3;

// Moves an agent's object by hand (the navigation system no longer places it).
void PutAgent(engine::Scene& scene, const std::string& path, const Vector3& at) {
  engine::GameObject* object = scene.Find(path);
  ASSERT_NE(object, nullptr) << path;
  object->GetComponent<engine::NavMeshAgent>()->updatePosition = false;
  object->transform().SetPosition(at);
}

struct Case {
  const char* what;
  std::function<void(engine::Scene&, const Vector3& player)> fault;
  const char* kind;  // "" when nothing is to be found
  const char* names;
};

TEST(BodyOverlapsTest, FindsBodiesInsideEachOtherAndAgentsInsideProps) {
  const Case cases[] = {
      {"the village as it starts", [](engine::Scene&, const Vector3&) {}, "", ""},
      {"a horse on the player",
       [](engine::Scene& scene, const Vector3& player) {
         PutAgent(scene, "Animals/HorseNorth", player + Vector3(0.3f, 0, 0));
       },
       "bodies overlap", "Animals/HorseNorth and Main/VillageLevel/Player"},
      {"a horse touching the player within the tolerance",
       [](engine::Scene& scene, const Vector3& player) {
         PutAgent(scene, "Animals/HorseNorth", player + Vector3(0.8f, 0, 0));
       },
       "", ""},
      {"a racoon in a crate",
       [](engine::Scene& scene, const Vector3&) {
         PutAgent(scene, "Animals/CabbageRacoon", Vector3(-10, 0, -19.3f));
       },
       "inside a prop", "Animals/CabbageRacoon in Climbing/Crate1"},
      {"a racoon in a tree's trunk (carved from the navigation mesh, no collider)",
       [](engine::Scene& scene, const Vector3&) {
         PutAgent(scene, "Animals/CabbageRacoon", Vector3(-37.1f, 0, -37.2f));
       },
       "inside a prop", "Tree1 (at"},
      {"the player on a villager",
       [](engine::Scene& scene, const Vector3&) {
         const Vector3 villager = scene.Find("Plaza/IdleVillager/People")->transform().position();
         scene.FindObjectOfType<Player>()->transform().SetPosition(villager + Vector3(0, 0, 0.2f));
       },
       "bodies overlap", "Plaza/IdleVillager/People and Main/VillageLevel/Player"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDataFolder data;
    engine::EngineOptions options;
    engine::Engine engine(options);
    engine::SceneLoader::LoadScene(engine, engine::Resources::AssetsDir() + "/scenes/village.json");
    engine::Engine::CurrentScope current(engine);
    engine.RunFrames(2);
    engine::Scene& scene = engine.scene();
    // Found as the fault leaves them: a frame later the player's mover would have slid him out.
    c.fault(scene, scene.FindObjectOfType<Player>()->transform().position());
    const std::vector<app::BodyOverlap> found =
        app::BodyOverlaps::Find(scene, engine.System<engine::PhysicsWorld>());
    if (std::string(c.kind).empty()) {
      for (const app::BodyOverlap& overlap : found) ADD_FAILURE() << overlap.kind << ": " << overlap.what;
    } else {
      ASSERT_EQ(found.size(), 1u) << (found.empty() ? "" : found[0].what);
      EXPECT_EQ(found[0].kind, c.kind);
      EXPECT_NE(found[0].what.find(c.names), std::string::npos) << found[0].what;
    }
    engine.StopApplication();
    engine::attribution::AttributionSdk::ResetDefault();
  }
}

}  // namespace
