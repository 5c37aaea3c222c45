// Scene files: repeated components, template instances and their overrides, where errors are placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

struct Tally : Component {
  std::string label;
  int count = 0;
};

VILLAGE_COMPONENT(Tally, fields) { fields.Field("label", &Tally::label).Field("count", &Tally::count); }

// "label:count" of every Tally on the object, in order.
std::vector<std::string> Tallies(const GameObject& object) {
  std::vector<std::string> seen;
  for (const auto& component : object.components())
    if (auto* tally = dynamic_cast<Tally*>(component.get()))
      seen.push_back(tally->label + ":" + std::to_string(tally->count));
  return seen;
}

// Template files in a temporary folder; in any text, "@name" stands for the path of the file "name".
class TemplateFolder {
 public:
  TemplateFolder() {
    Add("one.json", R"({"name": "Box", "components": [{"type": "Tally", "label": "t", "count": 1}],
      "children": [{"name": "Lid", "components": [{"type": "Tally", "label": "lid"}]}]})");
    Add("two.json",
        R"({"name": "Pair", "components": [{"type": "Tally", "label": "a"}, {"type": "Tally", "label": "b"}]})");
    Add("wraps_one.json",
        R"({"template": "@one.json", "components": [{"type": "Tally", "label": "wrapped"}]})");
    Add("bad_type.json", R"({"name": "Model", "children": [{"name": "Body", "components": [{"type": "Nope"}]}]})");
    Add("bad_field.json",
        R"({"name": "Model", "children": [{"name": "Body", "components": [{"type": "Tally", "count": "many"}]}]})");
    Add("bad_json.json", "{\"name\": \"Model\",\n  \"children\": [}");
    Add("wraps_bad.json", R"({"name": "Outer", "children": [{"name": "Inner", "template": "@bad_field.json"}]})");
  }
  void Add(const std::string& name, const std::string& text) { folder_.Write(name, Expand(text)); }
  std::string Expand(std::string text) const {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      size_t end = text.find_first_of("\": ", at);
      std::string file = folder_.File(text.substr(at + 1, end - at - 1));
      text.replace(at, end - at, file);
      at += file.size();
    }
    return text;
  }

 private:
  TempDataFolder folder_;
};

struct RepeatCase {
  const char* name;
  const char* scene;
  const char* object;
  std::vector<std::string> expected;  // Tallies(object)
};

class RepeatedComponentTest : public ::testing::TestWithParam<RepeatCase> {};

TEST_P(RepeatedComponentTest, EntriesAddComponentsUnlessTheyOverrideOnesATemplateBrought) {
  const RepeatCase& c = GetParam();
  TemplateFolder templates;
  Engine engine;
  SceneLoader::LoadSceneJson(engine, Json::parse(templates.Expand(c.scene)), "repeat.json");
  GameObject* object = engine.scene().Find(c.object);
  ASSERT_TRUE(object) << c.object;
  EXPECT_EQ(Tallies(*object), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedComponentTest,
    ::testing::Values(
        RepeatCase{"PlainObjectGetsBothInOrder",
                   R"({"roots": [{"name": "Thing", "components": [{"type": "Tally", "label": "x"},
                       {"type": "Tally", "label": "y", "count": 2}]}]})",
                   "Thing", {"x:0", "y:2"}},
        RepeatCase{"PlainChildGetsBothInOrder",
                   R"({"roots": [{"name": "Thing", "children": [{"name": "Kid", "components": [
                       {"type": "Tally", "label": "x"}, {"type": "Tally", "label": "y"}]}]}]})",
                   "Thing/Kid", {"x:0", "y:0"}},
        RepeatCase{"TemplateFileWithTwoEntriesGivesTwo", R"({"roots": [{"name": "Thing", "template": "@two.json"}]})",
                   "Thing", {"a:0", "b:0"}},
        RepeatCase{"InstanceEntryOverridesTheTemplatesComponent",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}]}]})",
                   "Thing", {"x:1"}},
        RepeatCase{"SecondInstanceEntryOfTheTypeAddsOne",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}, {"type": "Tally", "label": "y"}]}]})",
                   "Thing", {"x:1", "y:0"}},
        RepeatCase{"InstanceEntriesOverrideTheTemplatesComponentsInOrder",
                   R"({"roots": [{"name": "Thing", "template": "@two.json",
                       "components": [{"type": "Tally", "count": 3}, {"type": "Tally", "count": 4}]}]})",
                   "Thing", {"a:3", "b:4"}},
        RepeatCase{"OneInstanceEntryOverridesTheFirstOfTwo",
                   R"({"roots": [{"name": "Thing", "template": "@two.json",
                       "components": [{"type": "Tally", "count": 3}]}]})",
                   "Thing", {"a:3", "b:0"}},
        RepeatCase{"OverridesMapStillReachesTheTemplatesChildren",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}],
                       "overrides": {"Lid": {"Tally": {"count": 5}}}}]})",
                   "Thing/Lid", {"lid:5"}},
        RepeatCase{"NestedInstancesOverrideThroughEachLevel",
                   R"({"roots": [{"name": "Thing", "template": "@wraps_one.json",
                       "components": [{"type": "Tally", "count": 7}]}]})",
                   "Thing", {"wrapped:7"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
  const char* name;
  const char* scene;
  const char* expected;  // the whole message starts with this
};

class ErrorPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(ErrorPlaceTest, NamesTheObjectThatInstancesTheTemplateOnOneLine) {
  const PlaceCase& c = GetParam();
  TemplateFolder templates;
  Engine engine;
  try {
    SceneLoader::LoadSceneJson(engine, Json::parse(templates.Expand(c.scene)), "broken.json");
    FAIL() << "loaded a broken scene";
  } catch (const SceneFileError& error) {
    std::string message = error.what();
    EXPECT_EQ(message.rfind(templates.Expand(c.expected), 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  EXPECT_TRUE(engine.scene().roots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ErrorPlaceTest,
    ::testing::Values(
        PlaceCase{"MissingTemplateOfAChild",
                  R"({"roots": [{"name": "A", "children": [{"name": "B", "template": "@missing.json"}]}]})",
                  "broken.json: A/B: template \"@missing.json\" not found"},
        PlaceCase{"MissingTemplateOfARoot", R"({"roots": [{"name": "A", "template": "@missing.json"}]})",
                  "broken.json: A: template \"@missing.json\" not found"},
        PlaceCase{"MissingTemplateOfAnUnnamedChild",
                  R"({"roots": [{"name": "A", "children": [{"template": "@missing.json"}]}]})",
                  "broken.json: A/@missing.json: template \"@missing.json\" not found"},
        PlaceCase{"UnknownTypeInsideATemplate",
                  R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_type.json"}]}]})",
                  "broken.json: Level/Player: @bad_type.json: Model/Body: unknown component type \"Nope\""},
        PlaceCase{"BadFieldInsideATemplate",
                  R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_field.json"}]}]})",
                  "broken.json: Level/Player: @bad_field.json: Model/Body: Tally.count: expected a number"},
        PlaceCase{"InvalidJsonInsideATemplate",
                  R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_json.json"}]}]})",
                  "broken.json: Level/Player: @bad_json.json: invalid JSON at line 2"},
        PlaceCase{"BadFieldTwoTemplatesDown",
                  R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@wraps_bad.json"}]}]})",
                  "broken.json: Level/Player: @wraps_bad.json: Outer/Inner: @bad_field.json: Model/Body: "
                  "Tally.count: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
