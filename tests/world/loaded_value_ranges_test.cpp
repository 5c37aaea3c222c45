// Values in a world record that no play could produce are clamped at load, each with a warning
// naming the field, and the old file is kept aside; counters then saturate instead of overflowing.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "platform/log/log.h"
#include "world/mini_world.h"

namespace {

using engine::OrderedJson;

// A record that loads without a warning into the world the range test builds: two chunk prices,
// two craft tasks and two houses match its two chunks and two areas. Each case spoils one value of
// it, so the single warning expected must come from that value.
OrderedJson Valid() {
  return {{"chunkPrices", {3, 20}},
          {"craftTask",
           {{{"initialResource", 2}, {"currentStep", 1}}, {{"initialResource", 7}, {"currentStep", 0}}}},
          {"houseHp", {0, 5}},
          {"coin", 0},
          {"level", 2},
          {"exp", 130},
          {"purchasedAnimal", OrderedJson::array()}};
}

// One row of the table: `change` edits the JSON before it is written, `loaded` reads the value
// back from the running world.
struct RangeCase {
  const char* field;  // the path that is changed, and that the warning names
  std::function<void(OrderedJson&)> change;
  std::function<int(MiniWorld&)> loaded;
  int expected;
};

// Relies on chunks being children of the world object in the order they were added, so child 0
// belongs to chunkPrices[0].
Chunk& FirstChunk(MiniWorld& w) {
  return *w.world->transform().GetChild(0)->gameObject().GetComponent<Chunk>();
}
// Child 1 of the stage is the area added second, whose house takes houseHp[1].
House& SecondHouse(MiniWorld& w) {
  return *w.stage->transform().GetChild(1)->gameObject().GetComponent<Area>()->GetHouse();
}
CraftTask& FirstCraft(MiniWorld& w) {
  return *w.stage->transform().GetChild(0)->gameObject().GetComponent<Area>()->craftTask;
}

// The upper limits come from the scene where it has one: 10 is the first chunk's full price, 8 the
// second house's hit points, 5 the top level. The craft limit is 6 and not 4, because the record
// puts that task at step 1, whose amount is 6.
TEST(LoadedValueRangesTest, EachFieldOutOfRangeIsClampedWithAWarningNamingIt) {
  const RangeCase cases[] = {
      {"chunkPrices[0]", [](OrderedJson& r) { r["chunkPrices"][0] = -5; },
       [](MiniWorld& w) { return FirstChunk(w).GetCurrentPrice(); }, 0},
      {"chunkPrices[0]", [](OrderedJson& r) { r["chunkPrices"][0] = INT_MAX; },
       [](MiniWorld& w) { return FirstChunk(w).GetCurrentPrice(); }, 10},
      {"houseHp[1]", [](OrderedJson& r) { r["houseHp"][1] = -3; },
       [](MiniWorld& w) { return SecondHouse(w).GetCurrentHp(); }, 0},
      {"houseHp[1]", [](OrderedJson& r) { r["houseHp"][1] = 2000000000; },
       [](MiniWorld& w) { return SecondHouse(w).GetCurrentHp(); }, 8},
      {"level", [](OrderedJson& r) { r["level"] = INT_MAX; },
       [](MiniWorld& w) { return w.manager->GetLevel(); }, 5},
      {"exp", [](OrderedJson& r) { r["exp"] = -1; }, [](MiniWorld& w) { return w.manager->GetExp(); }, 0},
      {"exp", [](OrderedJson& r) { r["exp"] = INT_MAX; }, [](MiniWorld& w) { return w.manager->GetExp(); },
       1000000000},
      {"craftTask[0].initialResource", [](OrderedJson& r) { r["craftTask"][0]["initialResource"] = 99; },
       [](MiniWorld& w) { return FirstCraft(w).GetCurrentResource(); }, 6},
      {"craftTask[0].initialResource", [](OrderedJson& r) { r["craftTask"][0]["initialResource"] = INT_MIN; },
       [](MiniWorld& w) { return FirstCraft(w).GetCurrentResource(); }, 0},
  };
  for (const RangeCase& c : cases) {
    OrderedJson record = Valid();
    c.change(record);
    SCOPED_TRACE(record.dump());
    // The record has to be in the folder before Begin, and each case has its own folder, so that
    // exactly one file kept aside can be expected.
    TempDataFolder folder;
    folder.Write("worldData.txt", record.dump());
    engine::LogCapture log;
    MiniWorld world;  // four table rows: levels 1 to 5
    for (int price : {10, 20}) world.AddChunk(price);
    world.AddArea({0, 0, 0}, 1, 6, {{4, 10}, {6, 20}});
    world.AddArea({5, 0, 0}, 2, 8, {{7, 10}, {9, 20}});
    world.Begin();
    EXPECT_EQ(c.loaded(world), c.expected);
    auto warnings = log.Texts(engine::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    // The space after the field makes the whole path match, not just the beginning of a longer
    // one.
    EXPECT_NE(warnings[0].find(std::string(c.field) + " "), std::string::npos) << warnings[0];
    EXPECT_EQ(folder.FilesStartingWith("worldData.txt.bad-").size(), 1u);
  }
}

// The second call of each pair would leave the range of int. Coins start at 0 and may go negative:
// the first UseCoins gives INT_MIN + 1, and the second stops at INT_MIN. Experience can grow here
// to INT_MAX, beyond the 1000000000 allowed at load.
TEST(LoadedValueRangesTest, CountersSaturateAtTheirEnds) {
  TempDataFolder folder;
  MiniWorld world;
  world.AddChunk(10);
  world.Begin();
  world.manager->AddExp(INT_MAX, false);
  world.manager->AddExp(INT_MAX, false);
  EXPECT_EQ(world.manager->GetExp(), INT_MAX);
  world.manager->UseCoins(INT_MAX);
  world.manager->UseCoins(INT_MAX);
  EXPECT_EQ(world.manager->GetCoins(), INT_MIN);
  world.inventory->CropHarvestLargeCallback(CropType::Coin, INT_MAX);
  world.inventory->CropHarvestCallback(CropType::Coin);
  EXPECT_EQ(world.inventory->GetResourcesAmount(CropType::Coin), INT_MAX);
}

}  // namespace
