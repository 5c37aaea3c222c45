/*
 * Checks the text table from three sides: how TextTable parses, looks up and formats, how the
 * language is chosen, and whether the shipped data agrees with the table. The parsing and
 * formatting tests feed small inline JSON to FromJson, while the completeness tests load the real
 * "tables/texts". The last two tests walk the scene and template files and the source tree,
 * gathering keys and literal texts to compare with TextTable::Packaged(). A key that is used but
 * not defined thus fails here, where a lookup at run time would just show the key itself.
 */
#include "settings/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/scene/scene_loader.h"
#include "resources/crop_type.h"
#include "settings/language.h"

namespace {

TEST(TextTableTest, EveryKeyHasBothLanguages) {
  std::vector<std::string> problems;
  const nlohmann::json document = engine::Resources::LoadJson("tables/texts");
  ASSERT_TRUE(document.is_object());
  const TextTable table = TextTable::FromJson(document, &problems);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  EXPECT_GT(table.entries().size(), 20u);
  for (const auto& [key, entry] : table.entries()) {
    EXPECT_FALSE(entry.japanese.empty()) << key;
    EXPECT_FALSE(entry.english.empty()) << key;
  }
  EXPECT_EQ(table.Text("house.needExp", Language::Japanese), "経験値が足りないよ!");

  // A key written twice would silently lose one of its texts.
  std::ifstream file(engine::Resources::PathOf("tables/texts"));
  // Matches a line that opens an entry, such as "house.needExp": {, and captures the key. The file
  // is read as text because the parsed document can no longer show a repeated key. The raw string
  // needs its own delimiter, as the pattern itself contains )".
  const std::regex keyLine(R"re(^\s*"([^"]+)"\s*:\s*\{)re");
  std::set<std::string> seen;
  for (std::string line; std::getline(file, line);) {
    std::smatch match;
    if (!std::regex_search(line, match, keyLine)) continue;
    EXPECT_TRUE(seen.insert(match[1]).second) << "key written twice: " << match[1];
  }
  // Guards the scan itself: if the layout changed, say to two entries on one line, the pattern
  // would miss keys and the duplicate check would pass without having looked at them.
  EXPECT_EQ(seen.size(), table.entries().size());
}

// A Japanese player reads Japanese throughout: the only Latin words are the gauge's "MAX" and the
// level's "Lv" (placeholders are filled in later and do not count).
TEST(TextTableTest, JapaneseTextsHoldNoUntranslatedEnglish) {
  const TextTable table = TextTable::FromJson(engine::Resources::LoadJson("tables/texts"));
  const std::regex placeholder(R"(\{[A-Za-z]+\})"), word("[A-Za-z]+");
  const std::set<std::string> allowed{"MAX", "Lv"};
  for (const auto& [key, entry] : table.entries()) {
    // Placeholders go first, or the "count" of {count} would be reported as an English word. The
    // result needs a name because the regex iterator below keeps pointing into it.
    const std::string text = std::regex_replace(entry.japanese, placeholder, "");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
      EXPECT_TRUE(allowed.count(it->str())) << key << ": \"" << it->str() << "\" in " << entry.japanese;
  }
}

TEST(TextTableTest, MalformedEntriesAreNamedAndMissingKeysShowThemselves) {
  std::vector<std::string> problems;
  const TextTable table = TextTable::FromJson(
      nlohmann::json::parse(R"({"a": {"ja": "あ"}, "b": "plain", "c": {"ja": "し", "en": 3}})"), &problems);
  // One problem per entry, in key order. The number 3 under "en" counts as no text, just like a
  // missing "en", and parsing carries on after each bad entry.
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_EQ(problems[0], "a: no \"en\" text");
  EXPECT_EQ(problems[1], "b: not an object of languages");
  EXPECT_EQ(problems[2], "c: no \"en\" text");
  EXPECT_EQ(table.Text("a", Language::English), "あ");  // falls back to Japanese
  // An unknown key is returned as its own text, so a lookup gives something visible instead of an
  // empty string.
  EXPECT_EQ(table.Text("nothing", Language::Japanese), "nothing");
}

TEST(TextTableTest, FormatFillsEveryPlaceholder) {
  const TextTable table = TextTable::FromJson(nlohmann::json::parse(
      R"j({"need": {"ja": "{resource}があと{count}個必要!", "en": "Need {count} {resource} ({count})"}})j"));
  // The arguments are matched by name, not by position, and {count} is filled in both places.
  EXPECT_EQ(table.Format("need", Language::English, {{"count", "12"}, {"resource", "cabbages"}}),
            "Need 12 cabbages (12)");
  // Filling is a single pass: the "{count}" that arrives as the value of {resource} stays as it is
  // and does not become 3.
  EXPECT_EQ(table.Format("need", Language::Japanese, {{"count", "3"}, {"resource", "{count}"}}),
            "{count}があと3個必要!");
}

TEST(LanguageTest, LocaleVariablesDecideInTheirOrder) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    Language expected;
  };
  // The first variable that is set and not empty decides: with "" and "ja_JP" the second wins over
  // LANG's en_GB. No locale at all, "C" and "POSIX" give Japanese; any other language tried here,
  // German included, gives English.
  const Case cases[] = {
      {nullptr, nullptr, nullptr, Language::Japanese},
      {nullptr, nullptr, "C.UTF-8", Language::Japanese},
      {nullptr, nullptr, "POSIX", Language::Japanese},
      {nullptr, nullptr, "ja_JP.UTF-8", Language::Japanese},
      {nullptr, nullptr, "en_US.UTF-8", Language::English},
      {nullptr, nullptr, "de_DE.UTF-8", Language::English},
      {"", "ja_JP", "en_GB", Language::Japanese},
      {"en_US", "ja_JP", "ja_JP", Language::English},
      {nullptr, "en", "ja_JP", Language::English},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LanguageFromLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
  EXPECT_EQ(LanguageFromCode("en-US"), Language::English);
  // A code is judged more strictly than a locale: an unknown one gives no language instead of
  // falling back to English.
  EXPECT_EQ(LanguageFromCode("fr"), std::nullopt);
}

// A text meant for people: it has a letter (not only digits, signs and punctuation like "10/10" or "!?").
bool HasWords(const std::string& text) {
  // The bytes are taken as unsigned because std::isalpha is undefined for negative values. In
  // UTF-8 the bytes of Japanese characters are 0x80 or above, so they count as letters without
  // being decoded.
  for (unsigned char c : text)
    if (c >= 0x80 || std::isalpha(c)) return true;
  return false;
}

// Applies two rules to an object and then to its children: a LocalizedText key must exist in the
// table, and a text with words needs such a key beside it. A UIText "Start" alone is a fault,
// "10/10" is not. Faults are collected, so one run lists them all.
void CheckObject(const nlohmann::json& object, const std::string& file, const TextTable& table,
                 std::vector<std::string>& faults) {
  if (!object.is_object()) return;
  const std::string name = object.value("name", std::string("?"));
  std::string shownLiteral;
  std::string key;
  for (const auto& component : object.value("components", nlohmann::json::array())) {
    const std::string type = component.value("type", std::string());
    // contains() has to come first: operator[] on a const JSON object requires the key to exist.
    if ((type == "UIText" || type == "TextLabel") && component.contains("text") &&
        component["text"].is_string() && HasWords(component["text"].get<std::string>()))
      shownLiteral = component["text"].get<std::string>();
    if (type == "LocalizedText") key = component.value("key", std::string());
  }
  // Judged only after all components are read, since the LocalizedText may stand before or after
  // the text it fills.
  if (!key.empty() && !table.Has(key)) faults.push_back(file + ": " + name + ": no text \"" + key + "\"");
  if (!shownLiteral.empty() && key.empty())
    faults.push_back(file + ": " + name + ": shows \"" + shownLiteral + "\" outside the text table");
  for (const auto& child : object.value("children", nlohmann::json::array()))
    CheckObject(child, file, table, faults);
}

TEST(TextTableTest, SceneTextsComeFromTheTable) {
  const TextTable& table = TextTable::Packaged();
  std::vector<std::string> faults;
  const std::filesystem::path assets = engine::Resources::AssetsDir();
  for (const char* folder : {"scenes", "templates"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets / folder)) {
      if (entry.path().extension() != ".json") continue;
      // The promotional shots are recorded in a studio language of their own.
      if (entry.path().filename() == "promo.json" || entry.path().parent_path().filename() == "promo")
        continue;
      const nlohmann::json document = engine::SceneLoader::ParseFile(entry.path().string());
      const std::string file = std::filesystem::relative(entry.path(), assets).string();
      // A file with "roots" holds several top-level objects; without it the document itself is the
      // one object.
      if (document.contains("roots"))
        for (const auto& root : document["roots"]) CheckObject(root, file, table, faults);
      else
        CheckObject(document, file, table, faults);
    }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

TEST(TextTableTest, KeysNamedInTheCodeAreInTheTable) {
  const TextTable& table = TextTable::Packaged();
  // Finds Tr("...") and TrFormat("...") with a literal key; a key passed in a variable is not
  // seen. The \b keeps out longer names that merely end in Tr.
  const std::regex call(R"re(\bTr(?:Format)?\("([^"]+)")re");
  const std::filesystem::path sources =
      std::filesystem::path(engine::Resources::AssetsDir()).parent_path() / "src";
  int found = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    if (entry.path().extension() != ".cpp" && entry.path().extension() != ".h") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (auto it = std::sregex_iterator(code.begin(), code.end(), call); it != std::sregex_iterator(); ++it) {
      ++found;
      const std::string key = (*it)[1];
      if (key.back() == '.') continue;  // a prefix completed at run time (below)
      EXPECT_TRUE(table.Has(key)) << entry.path().filename().string() << ": " << key;
    }
  }
  // Keeps the test from passing on nothing, for instance if the calls were renamed and the pattern
  // matched none. Prefixes count too, as the counter goes up before they are skipped.
  EXPECT_GT(found, 5);
  // The keys built from "resource." and a crop name cannot be read from the source, so they are
  // put together here for the listed kinds.
  for (CropType kind :
       {CropType::Coin, CropType::Meat, CropType::Cabbage, CropType::Carrot, CropType::Hamburger})
    EXPECT_TRUE(table.Has("resource." + CropTypeName(kind))) << CropTypeName(kind);
}

}  // namespace
