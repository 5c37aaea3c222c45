// The animals and walkers together in a small yard loaded from a scene file: two houses, the cabbage and
// carrot patches (their tasks spill cabbages and carrots), a stable with two stalls, three villagers, a
// chaser and a squirrel.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "animals/bear.h"
#include "animals/horse.h"
#include "animals/racoon.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "village/chase_man.h"
#include "village/escape_man.h"
#include "village/sub_task.h"
#include "village/worker_task.h"
#include "world/house.h"

namespace {

// Throws with the path when the object or its component is missing, so a mismatch between the test
// and the scene file names its cause instead of ending in a null dereference. The reference points
// into the engine's scene and must not outlive it.
template <class T>
T& Get(engine::Engine& engine, const std::string& path) {
  engine::GameObject* object = engine.scene().Find(path);
  if (!object || !object->GetComponent<T>()) throw std::runtime_error("no " + path);
  return *object->GetComponent<T>();
}

// Plays the yard for 180 × 60 = 10800 frames, three minutes at 1/60 s each, and records events in
// named flags on the way. Passing states, such as a hidden racoon that returns later, could not be
// told from the final state alone.
TEST(AnimalYardTest, EveryAnimalDoesItsMischiefWithinThreeMinutes) {
  // Declared ahead of the engine, so that messages logged while the scene loads count in the last
  // two checks as well.
  engine::LogCapture log;
  engine::Engine engine;
  engine::SceneLoader::LoadScene(engine, VILLAGE_FIXTURES_DIR "/animals/animal_yard.json");
  // Each house starts from its own initialHp, the value the "house hit" flag compares with later.
  for (House* house : engine.scene().FindObjectsOfType<House>()) house->Initialize(house->initialHp);
  House& west = Get<House>(engine, "HouseWest");
  House& east = Get<House>(engine, "HouseEast");
  Racoon& cabbageRacoon = Get<Racoon>(engine, "CabbageRacoon");
  Racoon& carrotRacoon = Get<Racoon>(engine, "CarrotRacoon");
  SubTask& cabbageTask = Get<SubTask>(engine, "CabbagePatch/Task");
  SubTask& carrotTask = Get<SubTask>(engine, "CarrotPatch/Task");
  WorkerTask& stable = Get<WorkerTask>(engine, "Stable");
  Horse& horseWest = Get<Horse>(engine, "HorseWest");
  Horse& horseEast = Get<Horse>(engine, "HorseEast");
  EscapeMan& villager = Get<EscapeMan>(engine, "Villager2");
  ChaseMan& chaser = Get<ChaseMan>(engine, "Chaser");

  std::map<std::string, bool> seen;
  // Copies taken before the first frame, as the transforms move on during the loop.
  const engine::Vector3 villagerStart = villager.transform().position();
  const engine::Vector3 chaserStart = chaser.transform().position();
  for (int frame = 0; frame < 180 * 60; ++frame) {
    engine.RunFrames(1);
    // Somebody picks up each spilled cabbage the racoon stands by.
    for (engine::GameObject* item : engine.scene().FindGameObjectsWithTag("CabbageItem"))
      if (engine::math::Distance(item->transform().position(), cabbageRacoon.transform().position()) < 0.6f) {
        seen["cabbage racoon followed an item"] = true;
        item->SetActive(false);
      }
    for (engine::GameObject* item : engine.scene().FindGameObjectsWithTag("CarrotItem"))
      if (engine::math::Distance(item->transform().position(), carrotRacoon.transform().position()) < 0.6f) {
        seen["carrot racoon followed an item"] = true;
        item->SetActive(false);
      }
    // The map creates a flag as false on its first use and |= never lowers it, so an event seen in
    // a single frame stays recorded.
    seen["house hit"] |= west.GetCurrentHp() < west.initialHp || east.GetCurrentHp() < east.initialHp;
    seen["cabbage task done"] |= cabbageTask.TryGetItem();
    seen["carrot task done"] |= carrotTask.TryGetItem();
    // The order of these flags matters. A hidden model counts as vanished only once its task is
    // done, and a visible one counts as back only after it had vanished. Both cannot rise in the
    // same frame, since the model is either active or not.
    seen["cabbage racoon vanished"] |= seen["cabbage task done"] && !cabbageRacoon.model->activeSelf();
    seen["carrot racoon vanished"] |= seen["carrot task done"] && !carrotRacoon.model->activeSelf();
    seen["cabbage racoon back"] |= seen["cabbage racoon vanished"] && cabbageRacoon.model->activeSelf();
  }
  EXPECT_TRUE(seen["house hit"]);
  EXPECT_TRUE(seen["cabbage task done"]);
  EXPECT_TRUE(seen["carrot task done"]);
  EXPECT_TRUE(seen["cabbage racoon followed an item"]);
  EXPECT_TRUE(seen["carrot racoon followed an item"]);
  EXPECT_TRUE(seen["cabbage racoon vanished"]);
  EXPECT_TRUE(seen["carrot racoon vanished"]);
  EXPECT_TRUE(seen["cabbage racoon back"]);
  EXPECT_TRUE(horseWest.isFirstTime);
  EXPECT_TRUE(horseEast.isFirstTime);
  EXPECT_TRUE(stable.TryGetItem()) << "both stalls filled";
  EXPECT_FLOAT_EQ(horseWest.agent->speed, Horse::kChaseSpeed);
  EXPECT_GT(engine::math::Distance(villager.transform().position(), villagerStart), 1.0f);
  EXPECT_GT(engine::math::Distance(chaser.transform().position(), chaserStart), 0.5f);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty()) << log.Texts(engine::LogLevel::Error).front();
  EXPECT_TRUE(log.Texts(engine::LogLevel::Warning).empty()) << log.Texts(engine::LogLevel::Warning).front();
}

}  // namespace
