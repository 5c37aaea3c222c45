// Scene files: repeated components, template instances and their overrides, where errors are placed,
// and the range of integral fields.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

// Scene files in this suite attach this component to objects, so a test can see which JSON entry
// produced or changed it. A count left out of the JSON stays 0, so an entry with only the label
// "x" reads back as "x:0".
struct Tally : Component {
  std::string label;
  int count = 0;
};

// The strings given here are the keys that the JSON in the tests uses. Renaming a member is
// harmless, but changing a string breaks the scene texts and the expected "Tally.count" error
// messages.
VILLAGE_COMPONENT(Tally, fields) {
  fields.Field("label", &Tally::label).Field("count", &Tally::count);
}

// The uint8_t base sets the range a scene file may use: the cases below expect 256 and -1 to be
// refused with the limits 0 to 255, not with the two named values.
enum class Shade : uint8_t { Light, Dark };

// Holds signed and unsigned fields of 32 and 64 bits, a single byte, a list and an enum, so that
// the range check of each kind can be tried through one component type.
struct Numbers : Component {
  int32_t small = 0;
  uint32_t unsignedSmall = 0;
  int64_t large = 0;
  uint64_t unsignedLarge = 0;
  uint8_t byte = 0;
  std::vector<int> list;
  Shade shade = Shade::Light;
};

// NumberCase::field must match one of these strings, because the test uses it both as the JSON key
// and to look the field up again for writing.
VILLAGE_COMPONENT(Numbers, fields) {
  fields.Field("small", &Numbers::small)
      .Field("unsignedSmall", &Numbers::unsignedSmall)
      .Field("large", &Numbers::large)
      .Field("unsignedLarge", &Numbers::unsignedLarge)
      .Field("byte", &Numbers::byte)
      .Field("list", &Numbers::list)
      .Field("shade", &Numbers::shade);
}

// "label:count" of every Tally on the object, in order.
std::vector<std::string> Tallies(const GameObject& object) {
  std::vector<std::string> seen;
  // Components of other types are skipped by the cast, so the result shows the order of the
  // tallies among themselves and not their index on the object.
  for (const auto& component : object.components())
    if (auto* tally = dynamic_cast<Tally*>(component.get()))
      seen.push_back(tally->label + ":" + std::to_string(tally->count));
  return seen;
}

// Template files in a temporary folder; in any text, "@name" stands for the path of the file "name".
class TemplateFolder {
 public:
  TemplateFolder() {
    // This tally is the only one here with a count other than 0. An instance that overrides just
    // its label must therefore end with count 1, which tells an override from a newly added
    // component.
    Add("one.json", R"({"name": "Box", "components": [{"type": "Tally", "label": "t", "count": 1}],
      "children": [{"name": "Lid", "components": [{"type": "Tally", "label": "lid"}]}]})");
    Add("two.json",
        R"({"name": "Pair", "components": [{"type": "Tally", "label": "a"}, {"type": "Tally", "label": "b"}]})");
    // Overrides the label but not the count of the tally from one.json, giving "wrapped:1" before
    // an outer instance adds its own changes.
    Add("wraps_one.json",
        R"({"template": "@one.json", "components": [{"type": "Tally", "label": "wrapped"}]})");
    Add("bad_type.json",
        R"({"name": "Model", "children": [{"name": "Body", "components": [{"type": "Nope"}]}]})");
    Add("bad_field.json",
        R"({"name": "Model", "children": [{"name": "Body", "components": [{"type": "Tally", "count": "many"}]}]})");
    Add("bad_json.json", "{\"name\": \"Model\",\n  \"children\": [}");
    // Points at a file that is itself broken, so the error has to pass through two template files
    // and collect both places on its way out.
    Add("wraps_bad.json",
        R"({"name": "Outer", "children": [{"name": "Inner", "template": "@bad_field.json"}]})");
  }
  // The text is expanded before it is written, so templates may refer to one another. The order of
  // the Add calls doesn't matter for that, since expansion puts in a path and does not read the
  // file.
  void Add(const std::string& name, const std::string& text) { folder_.Write(name, Expand(text)); }
  // Replaces each "@name" from left to right. Tests pass both the scene and the expected message
  // through it, so the two hold the same folder path. A name needs no file behind it, which is how
  // "@missing.json" becomes a path to nothing.
  std::string Expand(std::string text) const {
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      // A name ends at a quote, colon or space. In "A/@missing.json: template" the colon ends it,
      // while in JSON the closing quote does. With none of these, end is npos and the name runs to
      // the end of the text.
      size_t end = text.find_first_of("\": ", at);
      std::string file = folder_.File(text.substr(at + 1, end - at - 1));
      text.replace(at, end - at, file);
      // Continues after the inserted path, so an '@' inside the folder's own path is not expanded
      // again and the loop comes to an end.
      at += file.size();
    }
    return text;
  }

 private:
  TempDataFolder folder_;
};

// The name becomes the suffix of the test's name, so it must be unique and made of characters that
// GoogleTest accepts there. The object is a path from a root, such as "Thing/Kid".
struct RepeatCase {
  const char* name;
  const char* scene;
  const char* object;
  std::vector<std::string> expected;  // Tallies(object)
};

class RepeatedComponentTest : public ::testing::TestWithParam<RepeatCase> {};

// Loads the expanded scene and compares the tallies of one object, so order, number and values are
// checked together. The ASSERT stops the test before a missing object would be dereferenced.
TEST_P(RepeatedComponentTest, EntriesAddComponentsUnlessTheyOverrideOnesATemplateBrought) {
  const RepeatCase& c = GetParam();
  TemplateFolder templates;
  Engine engine;
  SceneLoader::LoadSceneJson(engine, Json::parse(templates.Expand(c.scene)), "repeat.json");
  GameObject* object = engine.scene().Find(c.object);
  ASSERT_TRUE(object) << c.object;
  EXPECT_EQ(Tallies(*object), c.expected);
}

// Entries on an instance are matched by type and position: the first Tally entry changes the
// template's first Tally, the second its second, and an entry with no partner left adds a
// component. With one.json bringing "t:1", the labels x and y give "x:1" and then "y:0", as the
// added one starts from defaults. Repeated entries on an object without a template simply add up.
INSTANTIATE_TEST_SUITE_P(
    Cases, RepeatedComponentTest,
    ::testing::Values(
        RepeatCase{"PlainObjectGetsBothInOrder",
                   R"({"roots": [{"name": "Thing", "components": [{"type": "Tally", "label": "x"},
                       {"type": "Tally", "label": "y", "count": 2}]}]})",
                   "Thing",
                   {"x:0", "y:2"}},
        RepeatCase{"PlainChildGetsBothInOrder",
                   R"({"roots": [{"name": "Thing", "children": [{"name": "Kid", "components": [
                       {"type": "Tally", "label": "x"}, {"type": "Tally", "label": "y"}]}]}]})",
                   "Thing/Kid",
                   {"x:0", "y:0"}},
        RepeatCase{"TemplateFileWithTwoEntriesGivesTwo",
                   R"({"roots": [{"name": "Thing", "template": "@two.json"}]})",
                   "Thing",
                   {"a:0", "b:0"}},
        RepeatCase{"InstanceEntryOverridesTheTemplatesComponent",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}]}]})",
                   "Thing",
                   {"x:1"}},
        RepeatCase{"SecondInstanceEntryOfTheTypeAddsOne",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}, {"type": "Tally", "label": "y"}]}]})",
                   "Thing",
                   {"x:1", "y:0"}},
        RepeatCase{"InstanceEntriesOverrideTheTemplatesComponentsInOrder",
                   R"({"roots": [{"name": "Thing", "template": "@two.json",
                       "components": [{"type": "Tally", "count": 3}, {"type": "Tally", "count": 4}]}]})",
                   "Thing",
                   {"a:3", "b:4"}},
        RepeatCase{"OneInstanceEntryOverridesTheFirstOfTwo",
                   R"({"roots": [{"name": "Thing", "template": "@two.json",
                       "components": [{"type": "Tally", "count": 3}]}]})",
                   "Thing",
                   {"a:3", "b:0"}},
        RepeatCase{"OverridesMapStillReachesTheTemplatesChildren",
                   R"({"roots": [{"name": "Thing", "template": "@one.json",
                       "components": [{"type": "Tally", "label": "x"}],
                       "overrides": {"Lid": {"Tally": {"count": 5}}}}]})",
                   "Thing/Lid",
                   {"lid:5"}},
        RepeatCase{"NestedInstancesOverrideThroughEachLevel",
                   R"({"roots": [{"name": "Thing", "template": "@wraps_one.json",
                       "components": [{"type": "Tally", "count": 7}]}]})",
                   "Thing",
                   {"wrapped:7"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text may hold "@name" too, and the test expands it the same way as the scene.
struct PlaceCase {
  const char* name;
  const char* scene;
  const char* expected;  // the whole message starts with this
};

class ErrorPlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// Checks the start of the message, that it is one line, and that the failed load left no root
// objects in the scene.
TEST_P(ErrorPlaceTest, NamesTheObjectThatInstancesTheTemplateOnOneLine) {
  const PlaceCase& c = GetParam();
  TemplateFolder templates;
  Engine engine;
  try {
    SceneLoader::LoadSceneJson(engine, Json::parse(templates.Expand(c.scene)), "broken.json");
    FAIL() << "loaded a broken scene";
  } catch (const SceneFileError& error) {
    std::string message = error.what();
    // rfind with position 0 can match only at the very start, so this is a prefix check. Whatever
    // detail follows the expected text is left open.
    EXPECT_EQ(message.rfind(templates.Expand(c.expected), 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  EXPECT_TRUE(engine.scene().roots().empty());
}

// The expected place reads from the outside in: scene file, object path, then for each template
// its file and the path within it. So "Level/Player: @bad_type.json: Model/Body" names the
// instance as Player, and Model as the template's own root. A child without a name is shown by its
// template path, and a file that cannot be parsed has no inner object path.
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
        PlaceCase{
            "UnknownTypeInsideATemplate",
            R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_type.json"}]}]})",
            "broken.json: Level/Player: @bad_type.json: Model/Body: unknown component type \"Nope\""},
        PlaceCase{
            "BadFieldInsideATemplate",
            R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_field.json"}]}]})",
            "broken.json: Level/Player: @bad_field.json: Model/Body: Tally.count: expected a number"},
        PlaceCase{
            "InvalidJsonInsideATemplate",
            R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@bad_json.json"}]}]})",
            "broken.json: Level/Player: @bad_json.json: invalid JSON at line 2"},
        PlaceCase{
            "BadFieldTwoTemplatesDown",
            R"({"roots": [{"name": "Level", "children": [{"name": "Player", "template": "@wraps_bad.json"}]}]})",
            "broken.json: Level/Player: @wraps_bad.json: Outer/Inner: @bad_field.json: Model/Body: "
            "Tally.count: expected a number"}),
    [](const auto& info) { return std::string(info.param.name); });

// The value is pasted into the JSON unquoted, so a case that wants a string brings its own quotes,
// as "\"7\"" does.
struct NumberCase {
  const char* field;
  const char* value;     // as written in the file
  const char* expected;  // the value read back, or the error that follows "Numbers.<field>: "
  bool refused;
};

class IntegralFieldTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(IntegralFieldTest, TakesWholeNumbersInRangeAndRefusesTheRest) {
  const NumberCase& c = GetParam();
  // The raw string ends with the opening quote of the key. For field small and value 2.5 the
  // component becomes {"type": "Numbers", "small": 2.5}.
  std::string document = std::string(R"({"roots": [{"name": "A", "components": [{"type": "Numbers", ")") +
                         c.field + "\": " + c.value + "}]}]}";
  Engine engine;
  if (c.refused) {
    try {
      SceneLoader::LoadSceneJson(engine, Json::parse(document), "numbers.json");
      FAIL() << c.field << " took " << c.value;
    } catch (const SceneFileError& error) {
      // The whole message is compared here, not just its start, so a change to the wording of a
      // range error must be made in the cases as well.
      EXPECT_EQ(std::string(error.what()),
                std::string("numbers.json: A: Numbers.") + c.field + ": " + c.expected);
    }
    return;
  }
  SceneLoader::LoadSceneJson(engine, Json::parse(document), "numbers.json");
  Component& numbers = *engine.scene().Find("A")->GetComponent<Numbers>();
  // The field writer asks for a reference context. Numbers has no reference fields, so stubs that
  // return null are enough.
  struct NoReferences : ReferenceContext {
    GameObject* Resolve(const Json&) override { return nullptr; }
    Json Write(const GameObject*) override { return nullptr; }
  } none;
  // Reads the value back through the registered field by name, which lets one test body serve
  // fields of different C++ types. The dump shows the stored number, not the file's spelling:
  // "3.0" comes back as 3 and "1e3" as 1000.
  Json written = numbers.type()->FindField(c.field)->write(numbers, none);
  EXPECT_EQ(written.dump(), c.expected);
}

// Many cases sit at a limit or just past it, where a plain cast would give a wrong but valid
// value: 4294967296 cut to 32 bits is 0, and 256 cut to a byte is 0. The literal
// 1.8446744073709552e19 is 2^64 as a double, which is also what the largest uint64_t rounds to, so
// comparing as doubles would let it through. A bad list element is named by its index from zero,
// as "[1]".
INSTANTIATE_TEST_SUITE_P(
    Cases, IntegralFieldTest,
    ::testing::Values(
        NumberCase{"small", "2147483647", "2147483647", false},
        NumberCase{"small", "-2147483648", "-2147483648", false}, NumberCase{"small", "3.0", "3", false},
        NumberCase{"small", "1e3", "1000", false},
        NumberCase{"small", "3000000000", "must be a whole number from -2147483648 to 2147483647", true},
        NumberCase{"small", "-2147483649", "must be a whole number from -2147483648 to 2147483647", true},
        NumberCase{"small", "2.5", "must be a whole number from -2147483648 to 2147483647", true},
        NumberCase{"small", "1e300", "must be a whole number from -2147483648 to 2147483647", true},
        NumberCase{"small", "\"7\"", "expected a number, got \"7\"", true},
        NumberCase{"unsignedSmall", "4294967295", "4294967295", false},
        NumberCase{"unsignedSmall", "-1", "must be a whole number from 0 to 4294967295", true},
        NumberCase{"unsignedSmall", "4294967296", "must be a whole number from 0 to 4294967295", true},
        NumberCase{"large", "9223372036854775807", "9223372036854775807", false},
        NumberCase{"large", "-9223372036854775808", "-9223372036854775808", false},
        NumberCase{"large", "9223372036854775808",
                   "must be a whole number from -9223372036854775808 to 9223372036854775807", true},
        NumberCase{"unsignedLarge", "18446744073709551615", "18446744073709551615", false},
        NumberCase{"unsignedLarge", "-1", "must be a whole number from 0 to 18446744073709551615", true},
        NumberCase{"unsignedLarge", "1.8446744073709552e19",
                   "must be a whole number from 0 to 18446744073709551615", true},
        NumberCase{"byte", "255", "255", false},
        NumberCase{"byte", "256", "must be a whole number from 0 to 255", true},
        NumberCase{"list", "[1, -2]", "[1,-2]", false},
        NumberCase{"list", "[1, 2.5]", "[1]: must be a whole number from -2147483648 to 2147483647", true},
        NumberCase{"shade", "1", "1", false},
        NumberCase{"shade", "256", "must be a whole number from 0 to 255", true},
        NumberCase{"shade", "-1", "must be a whole number from 0 to 255", true}));

TEST(SceneLayerTest, LayerBeyondTheIntegerRangeIsRefused) {
  // 4294967299 is 2^32 + 3, so cutting it to 32 bits before the check would turn it into the valid
  // layer 3. The values -1 and 32 lie just outside the range, and 1.5 must not be rounded.
  for (const char* layer : {"4294967299", "-1", "32", "1.5"}) {
    Engine engine;
    Json document = Json::parse(std::string(R"({"roots": [{"name": "A", "layer": )") + layer + "}]}");
    try {
      SceneLoader::LoadSceneJson(engine, document, "layer.json");
      // ADD_FAILURE does not leave the function, so the remaining layers are still tried after one
      // is wrongly accepted.
      ADD_FAILURE() << "took layer " << layer;
    } catch (const SceneFileError& error) {
      EXPECT_EQ(std::string(error.what()), "layer.json: A: layer: must be an integer from 0 to 31") << layer;
    }
  }
}

}  // namespace
