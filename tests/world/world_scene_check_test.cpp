// A village scene whose world manager cannot work is refused when the file loads (by a run and by
// `village validate` alike), with the field or the object named.
#include <gtest/gtest.h>

#include <string>

#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "world/world_manager.h"

using namespace engine;

namespace {

// Pastes the three arguments into the scene as raw JSON. managerFields follows the stage field
// directly, so it is either empty or starts with a comma; chunks and areas are the contents of the
// two child lists and may be empty.
std::string Scene(const std::string& managerFields, const std::string& chunks, const std::string& areas) {
  return R"({"roots": [{"name": "WM", "components": [{"type": "WorldManager", "world": "World", "stage": "Stage")" +
         managerFields + R"(}]}, {"name": "World", "children": [)" + chunks +
         R"(]}, {"name": "Stage", "children": [)" + areas + "]}]}";
}

const char* kArea = R"({"name": "A", "components": [{"type": "Area"}]})";
const char* kChunk = R"({"name": "C", "components": [{"type": "Chunk"}]})";

// One scene and the outcome expected from loading it.
struct CheckCase {
  const char* name;
  std::string scene;
  const char* expected;  // fragment of the message; empty: the scene loads
};

// GoogleTest finds this by its name and argument type, and prints the case's short name instead of
// the struct's contents.
void PrintTo(const CheckCase& c, std::ostream* out) {
  *out << c.name;
}

class WorldSceneCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(WorldSceneCheckTest, RefusesWhatTheWorldManagerCannotUse) {
  const CheckCase& c = GetParam();
  Engine engine;
  std::string message;
  try {
    // The last argument is the file name that messages begin with. Text that is not JSON throws a
    // different exception from the parse, so a typing error in a case fails the test instead of
    // passing as a refusal.
    SceneLoader::LoadSceneJson(engine, Json::parse(c.scene), "village.json");
  } catch (const SceneFileError& error) {
    message = error.what();
  }
  // The empty case needs its own branch: searching for an empty string succeeds in any message, so
  // a refused scene would pass as loaded.
  if (std::string(c.expected).empty()) {
    EXPECT_EQ(message, "");
  } else {
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // A refused scene must leave nothing half built in the engine.
    EXPECT_TRUE(engine.scene().roots().empty());
  }
}

// Valid cells run from 0 to gridSize - 1. In a 2 x 2 grid, x = 50 lands in cell 11 and is refused,
// while z = 0 lands in cell 1 and fits. The case names become test names, so they must be unique
// and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Cases, WorldSceneCheckTest,
    ::testing::Values(
        CheckCase{"UsableScene", Scene(R"(, "gridSize": 2)", kChunk, kArea), ""},
        CheckCase{
            "AreaInTheLastCell",
            Scene(R"(, "gridSize": 3, "gridScale": 5)", "",
                  R"({"name": "A", "transform": {"position": [5, 0, 5]}, "components": [{"type": "Area"}]})"),
            ""},
        CheckCase{"HugeGrid", Scene(R"(, "gridSize": 2000000000)", kChunk, kArea),
                  "village.json: WM: WorldManager.gridSize: must be an integer from 1 to 1000"},
        CheckCase{"EmptyGrid", Scene(R"(, "gridSize": 0)", kChunk, kArea),
                  "WorldManager.gridSize: must be an integer from 1"},
        CheckCase{"ScaleBeyondFloat", Scene(R"(, "gridScale": 1e300)", kChunk, kArea),
                  "WorldManager.gridScale: must be a number from -3.4e38 to 3.4e38"},
        CheckCase{"ZeroScale", Scene(R"(, "gridScale": 0)", kChunk, kArea),
                  "WorldManager.gridScale: must be greater than 0"},
        CheckCase{
            "AreaOutsideTheGrid",
            Scene(
                R"(, "gridSize": 2)", kChunk,
                R"({"name": "Far", "transform": {"position": [50, 0, 0]}, "components": [{"type": "Area"}]})"),
            "village.json: WM: WorldManager: stage: the area Stage/Far has transform.position (50.00, 0.00, "
            "0.00), "
            "which maps to cell (11, 1), outside the 2 x 2 grid"},
        CheckCase{
            "AreaFarBeyondInt",
            Scene(
                "", kChunk,
                R"({"name": "Far", "transform": {"position": [3e38, 0, 0]}, "components": [{"type": "Area"}]})"),
            "stage: the area Stage/Far has transform.position"},
        CheckCase{"StageChildWithoutArea", Scene("", kChunk, R"({"name": "Rock"})"),
                  "WorldManager: stage: child Rock carries no Area"},
        CheckCase{"WorldChildWithoutChunk", Scene("", R"({"name": "Tree"})", kArea),
                  "WorldManager: world: child Tree carries no Chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
