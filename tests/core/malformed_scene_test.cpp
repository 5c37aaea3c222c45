// Hostile scene, template and data files: each is refused with one clear message naming the file, the
// place and the problem, and nothing aborts, recurses without bound or stays half-built.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "support/temp_data_folder.h"

using namespace engine;

namespace {

// Offers one field of each kind the cases spoil: a reference, a float, a vector and a list.
struct Holder : Component {
  Ref<GameObject> target;
  float real = 0;
  Vector3 point{0};
  std::vector<int> list;
};

// The scene texts below use these names as "type" and as keys, and the expected messages repeat
// them as "Holder.real" or "Holder.point", so a rename here must be carried into the cases.
VILLAGE_COMPONENT(Holder, fields) {
  fields.Field("target", &Holder::target)
      .Field("real", &Holder::real)
      .Field("point", &Holder::point)
      .Field("list", &Holder::list);
}

// A component whose reference must be set.
struct Needs : Component {
  Ref<GameObject> target;
};

VILLAGE_COMPONENT(Needs, fields) {
  // Required refuses both a key that is left out and an explicit null; the cases at the end of the
  // list cover each.
  fields.Field("target", &Needs::target, fieldchecks::Required());
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Each level opens an object and its "children" list, so the text nests two JSON levels per game
// object. For 2 levels the inner object ends with an empty list: {"name": "n", "children":
// [{"name": "n", "children": []}]}.
std::string ChildrenDeep(int levels) {
  return "{\"roots\": [" + Repeat("{\"name\": \"n\", \"children\": [", levels) + Repeat("]}", levels) + "]}";
}

// `levels` objects, each the only child of the one before, the last being `leaf`.
std::string ObjectChain(int levels, const std::string& leaf) {
  // The leaf counts as one of the levels, hence one wrapper fewer: 100 levels are 99 objects named
  // "n" around the leaf, which nests 99 * 2 + 1 = 199 lists and objects in the file.
  return Repeat("{\"name\": \"n\", \"children\": [", levels - 1) + leaf + Repeat("]}", levels - 1);
}

// Files in a temporary folder; "@name" in a text stands for the path of the file "name".
class Folder {
 public:
  std::string Path(const std::string& name) const { return folder_.File(name); }
  // Names are expanded before writing, so files may refer to each other, or to themselves, in
  // whatever order they are added.
  void Add(const std::string& name, const std::string& text) { folder_.Write(name, Expand(text)); }
  // "@name.json" replaced by the file's path.
  std::string Expand(std::string text) const {
    // Every '@' in a text must begin a name that ends in ".json". With "@t.json" at position 10,
    // `end` is 17 and the name taken is the 6 characters "t.json". The search goes on behind the
    // inserted path, so an '@' within the folder's own path is not expanded again.
    for (size_t at = text.find('@'); at != std::string::npos; at = text.find('@', at)) {
      size_t end = text.find(".json", at) + 5;
      std::string file = Path(text.substr(at + 1, end - at - 1));
      text.replace(at, end - at, file);
      at += file.size();
    }
    return text;
  }

 private:
  TempDataFolder folder_;
};

// Loads `file` as `village validate` does; the message, or "" when it loaded.
std::string LoadError(Engine& engine, const std::string& file) {
  // Only SceneFileError counts as a refusal. Any other exception passes through and fails the
  // test, so a parser or library error that reaches the caller unwrapped is noticed.
  try {
    SceneLoader::LoadSceneOrTemplate(engine, file);
  } catch (const SceneFileError& error) {
    return error.what();
  }
  return "";
}

// One refused load. The name becomes part of the test's name, so it may hold only letters and
// digits and must differ from the other cases' names. All fragments must occur in the message, in
// any order.
struct MalformedCase {
  const char* name;
  std::map<std::string, std::string> files;  // the first loaded is "main.json"
  std::vector<std::string> expected;         // fragments of the message; "@name" is the file's path
};

// GoogleTest finds this overload by the argument's type when it prints a parameter; without it the
// case would be shown as raw bytes.
void PrintTo(const MalformedCase& c, std::ostream* out) {
  *out << c.name;
}

class MalformedSceneTest : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MalformedSceneTest, IsRefusedWithTheFileAndPlaceNamed) {
  const MalformedCase& c = GetParam();
  Folder folder;
  // All files must be in place before the load, since main.json may pull in any of them.
  for (const auto& [name, text] : c.files) folder.Add(name, text);
  Engine engine;
  std::string message = LoadError(engine, folder.Path("main.json"));
  ASSERT_FALSE(message.empty()) << "loaded";
  EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  // Some cases hold a hundred thousand brackets, so a message that quoted its input in full would
  // break this bound.
  EXPECT_LT(message.size(), 2000u) << message;
  for (const std::string& wanted : c.expected) {
    // The same expansion as for the file contents, so the fragment holds the very path the loader
    // was given.
    std::string fragment = folder.Expand(wanted);
    EXPECT_NE(message.find(fragment), std::string::npos) << "wanted \"" << fragment << "\" in: " << message;
  }
  // The engine outlives the failed load, so objects created before the problem was met would still
  // show up here.
  EXPECT_TRUE(engine.scene().roots().empty()) << "half a scene left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSceneTest,
    ::testing::Values(
        MalformedCase{"NameThatIsANumber",
                      {{"main.json", R"({"roots": [{"name": 2}]})"}},
                      {"@main.json", "\"name\" must be a text"}},
        MalformedCase{"NameOfAChildThatIsAList",
                      {{"main.json", R"({"roots": [{"name": "A", "children": [{"name": []}]}]})"}},
                      {"@main.json: A: \"name\" must be a text"}},
        MalformedCase{"NumberBeyondDoubleInAScene",
                      {{"main.json",
                        "{\"roots\": [{\"name\": \"A\",\n \"transform\": {\"position\": [1e999, 0, 0]}}]}"}},
                      {"@main.json: invalid JSON at line 2, column", "number overflow", "1e999"}},
        MalformedCase{"NumberBeyondDoubleInATemplate",
                      {{"main.json", R"({"roots": [{"name": "A", "template": "@t.json"}]})"},
                       {"t.json", R"({"name": "T", "components": [{"type": "Holder", "real": -1e999}]})"}},
                      {"@main.json: A: @t.json: invalid JSON at line 1", "number overflow"}},
        MalformedCase{"FloatFieldBeyondFloat",
                      {{"main.json",
                        R"({"roots": [{"name": "A", "components": [{"type": "Holder", "real": 1e300}]}]})"}},
                      {"@main.json: A: Holder.real: must be a number from -3.4e38 to 3.4e38"}},
        MalformedCase{
            "VectorElementBeyondFloat",
            {{"main.json",
              R"({"roots": [{"name": "A", "components": [{"type": "Holder", "point": [0, -1e39, 0]}]}]})"}},
            {"Holder.point: [1]: must be a number from -3.4e38"}},
        MalformedCase{"ScaleBeyondFloat",
                      {{"main.json", R"({"roots": [{"name": "A", "transform": {"scale": 1e300}}]})"}},
                      {"@main.json: A: transform.scale: must be a number"}},
        MalformedCase{
            "TemplateThatIsItsOwnAsset",
            {{"main.json",
              R"({"name": "Loop", "components": [{"type": "Holder", "target": {"asset": "@main.json"}}]})"}},
            {"pulls in itself", "@main.json -> @main.json"}},
        MalformedCase{"TemplateThatInstancesItself",
                      {{"main.json", R"({"name": "Loop", "children": [{"template": "@main.json"}]})"}},
                      {"pulls in itself"}},
        MalformedCase{
            "AssetAndTemplateRoundTwoFiles",
            {{"main.json",
              R"({"name": "A", "components": [{"type": "Holder", "target": {"asset": "@b.json"}}]})"},
             {"b.json", R"({"name": "B", "children": [{"template": "@main.json"}]})"}},
            {"@main.json -> @b.json -> @main.json"}},
        MalformedCase{"SceneThatInstancesItself",
                      {{"main.json", R"({"roots": [{"name": "A", "template": "@main.json"}]})"}},
                      {"@main.json: A: ", "pulls in itself"}},
        MalformedCase{"ChildrenTwentyThousandDeep",
                      {{"main.json", ChildrenDeep(20000)}},
                      {"@main.json: invalid JSON: lists and objects nest deeper than 256 levels at line 1"}},
        MalformedCase{"ObjectsDeeperThanTheLimitAcrossTemplates",
                      {{"main.json", ObjectChain(100, R"({"template": "@t.json"})")},
                       {"t.json", ObjectChain(100, R"({"template": "@u.json"})")},
                       {"u.json", ObjectChain(100, R"({"name": "Leaf"})")}},
                      {"@main.json: n/n/n/", "objects nest deeper than 256 levels"}},
        MalformedCase{"ArrayHundredThousandDeepInAField",
                      {{"main.json",
                        "{\"roots\": [{\"name\": \"A\", \"components\": [{\"type\": \"Holder\", \"list\": " +
                            Repeat("[", 100000) + Repeat("]", 100000) + "}]}]}"}},
                      {"@main.json: invalid JSON: lists and objects nest deeper than 256 levels"}},
        MalformedCase{"TextAfterANulByte",
                      {{"main.json", std::string("{\"roots\": []}\n", 14) + '\0' + "{\"roots\": 5}"}},
                      {"@main.json: invalid JSON: a NUL byte at line 2, column 1"}},
        MalformedCase{
            "NotAnObject", {{"main.json", "[1, 2]"}}, {"@main.json: the file must hold a JSON object"}},
        MalformedCase{
            "RequiredReferenceLeftOut",
            {{"main.json",
              R"({"roots": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Needs"}]}]}]})"}},
            {"@main.json: A/B: Needs.target: must be set"}},
        MalformedCase{"RequiredReferenceNull",
                      {{"main.json",
                        R"({"roots": [{"name": "A", "components": [{"type": "Needs", "target": null}]}]})"}},
                      {"@main.json: A: Needs.target: must be set"}},
        MalformedCase{"RequiredReferenceInATemplate",
                      {{"main.json", R"({"roots": [{"name": "A", "template": "@t.json"}]})"},
                       {"t.json", R"({"name": "T", "components": [{"type": "Needs"}]})"}},
                      {"@t.json", "Needs.target: must be set"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the refused Required cases: "A/B" names a child of the very object that holds
// the component, so the reference can be resolved only once that child exists.
TEST(MalformedSceneTest, ASetRequiredReferenceLoads) {
  Folder folder;
  folder.Add(
      "main.json",
      R"({"roots": [{"name": "A", "children": [{"name": "B"}], "components": [{"type": "Needs", "target": "A/B"}]}]})");
  Engine engine;
  EXPECT_EQ(LoadError(engine, folder.Path("main.json")), "");
}

TEST(MalformedSceneTest, NestingWithinTheLimitsLoads) {
  Folder folder;
  // 100 objects nest 202 lists and objects: the outer object, the "roots" list and two for each
  // game object. That stays below the limit of 256.
  folder.Add("main.json", ChildrenDeep(100));
  Engine engine;
  EXPECT_EQ(LoadError(engine, folder.Path("main.json")), "");
  EXPECT_EQ(engine.scene().objectCount(), 100u);
}

TEST(MalformedSceneTest, TemplatesSixteenDeepLoadAndSeventeenAreRefused) {
  Folder folder;
  // Writes t1 to t17, each file pulling in the next and t17 ending the chain. Starting at t2
  // involves 16 files and starting at t1 involves 17, so the two loads below stand on either side
  // of the limit.
  for (int level = 1; level < 18; ++level)
    folder.Add("t" + std::to_string(level) + ".json", level == 17
                                                          ? std::string(R"({"name": "Leaf"})")
                                                          : R"({"name": "L", "children": [{"template": "@t)" +
                                                                std::to_string(level + 1) + R"(.json"}]})");
  Engine engine;
  EXPECT_EQ(LoadError(engine, folder.Path("t2.json")), "");
  EXPECT_NE(LoadError(engine, folder.Path("t1.json")).find("files pull in each other deeper than 16 levels"),
            std::string::npos);
}

TEST(MalformedSceneTest, FileOverTheSizeLimitIsRefusedUnread) {
  Folder folder;
  folder.Add("main.json", "{}");
  // Growing the file fills it with zero bytes. Had the loader read it, the complaint would be
  // about a NUL byte, so the size message expected below shows that the size was checked first.
  std::filesystem::resize_file(folder.Path("main.json"), SceneLoader::kMaxFileBytes + 1);
  Engine engine;
  EXPECT_NE(LoadError(engine, folder.Path("main.json")).find("at most 33554432 are read"), std::string::npos);
}

TEST(MalformedSceneTest, AHugeWrongValueIsShownBriefly) {
  Folder folder;
  // The wrong value is over four million characters long but nests only a few levels, so it passes
  // the parser and is refused at the field, where the message has to quote it.
  folder.Add("main.json",
             "{\"roots\": [{\"name\": \"A\", \"components\": [{\"type\": \"Holder\", \"real\": [" +
                 Repeat("[[[[[[[[[[1]]]]]]]]]],", 200000) + "0]}]}]}");
  Engine engine;
  std::string message = LoadError(engine, folder.Path("main.json"));
  EXPECT_NE(message.find("Holder.real: expected a number, got [[[[[[[[[[[1]]]]]]]]]],[[[["),
            std::string::npos)
      << message;
  // The bound covers the whole message, including the file's path and the shortened value.
  EXPECT_LT(message.size(), 400u);
}

}  // namespace
