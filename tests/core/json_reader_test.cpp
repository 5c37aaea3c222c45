/*
 * Holds JsonReader::TryParse against nlohmann's full parser, which serves as the reference. A text
 * the quick reader accepts must give the same tree, compared node by node by one recursive helper.
 * A text it declines comes back as an empty optional, which covers broken JSON as well as valid
 * JSON it does not handle. The last test makes the same comparison on the JSON files under the
 * assets folder.
 */
#include "platform/json/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"

namespace engine {
namespace {

using Json = nlohmann::json;

// The same value down to each number's kind (1, 1u and 1.0 compare equal as JSON values).
void ExpectSameDocument(const Json& quick, const Json& full, const std::string& where) {
  // A failed ASSERT leaves only this call, so the loops of the calls above go on and can report
  // further differences.
  ASSERT_EQ(quick.type(), full.type()) << where;
  if (quick.is_object()) {
    // With equal sizes and every key of `full` found in `quick`, neither side can hold an extra
    // key, so walking one side is enough.
    ASSERT_EQ(quick.size(), full.size()) << where;
    for (auto it = full.begin(); it != full.end(); ++it) {
      ASSERT_TRUE(quick.contains(it.key())) << where << "/" << it.key();
      ExpectSameDocument(quick[it.key()], it.value(), where + "/" + it.key());
    }
  } else if (quick.is_array()) {
    ASSERT_EQ(quick.size(), full.size()) << where;
    for (size_t i = 0; i < full.size(); ++i)
      ExpectSameDocument(quick[i], full[i], where + "/" + std::to_string(i));
  } else {
    // Dumped text tells apart values that == treats as equal, such as 0.0 and -0.0.
    EXPECT_EQ(quick.dump(), full.dump()) << where;
  }
}

TEST(JsonReaderTest, ReadsWhatTheFullParserReadsAsTheFullParserDoes) {
  const char* texts[] = {
      "{}",
      "[]",
      " \t\r\n{ \"a\" : [ 1 , -2 , 3.5 , true , false , null ] } \n",
      "\"text\"",
      "0",
      "-0",
      "18446744073709551615",  // the largest unsigned
      "18446744073709551616",  // one more: a double
      "-9223372036854775808",  // the lowest signed
      "-9223372036854775809",  // one less: a double
      "1e2",
      "1E+2",
      "-1.25e-3",
      "0.1",
      "1e-400",                // underflow is 0, as strtod makes it
      "{\"k\": 1, \"k\": 2}",  // the last repeat of a key counts
      "{\"esc\": \"a\\\"b\\\\c\\/d\\b\\f\\n\\r\\t\"}",
      "[[[[[]]]]]",
      "{\"b\": {\"c\": [0.5, {\"d\": \"\"}]}, \"a\": -7}",
  };
  for (const char* text : texts) {
    std::optional<Json> quick = JsonReader::TryParse(text);
    ASSERT_TRUE(quick.has_value()) << text;
    ExpectSameDocument(*quick, Json::parse(text), text);
  }
}

TEST(JsonReaderTest, DeclinesProblemsAndWhatItLeavesToTheFullParser) {
  const std::string deep = std::string(257, '[') + std::string(257, ']');
  const std::string deepest = std::string(256, '[') + std::string(256, ']');
  // Kept as a std::string because a const char* in the list below would end at the NUL and test a
  // shorter text.
  const std::string nul = std::string("{\"a\": \"x") + '\0' + "\"}";
  // Some of these are valid JSON, such as the escaped letter and the non-ASCII text; an empty
  // result there means "use the full parser", not "broken".
  const char* texts[] = {
      "",
      " ",
      "{",
      "[1,]",
      "{\"a\":1,}",
      "{\"a\" 1}",
      "{a: 1}",
      "[1 2]",
      "01",
      "1.",
      ".5",
      "-",
      "1e",
      "+1",
      "tru",
      "nul",
      "[1] x",
      "'a'",
      "[\"unterminated]",
      "\"a\x01\"",
      "1e999",
      "-1e999",
      "[NaN]",
      "// comment\n{}",
      "\"\\u0041\"",
      "\"\\x\"",
      "\"日本\"",
      "\xEF\xBB\xBF{}",
  };
  for (const char* text : texts) EXPECT_FALSE(JsonReader::TryParse(text).has_value()) << text;
  EXPECT_FALSE(JsonReader::TryParse(deep).has_value());
  EXPECT_TRUE(JsonReader::TryParse(deepest).has_value());
  EXPECT_FALSE(JsonReader::TryParse(nul).has_value());
}

// Every JSON file the game ships reads the same through the quick reader (or is left to the full parser).
TEST(JsonReaderTest, ShippedFilesReadTheSame) {
  int read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Resources::AssetsDir())) {
    if (entry.path().extension() != ".json") continue;
    std::optional<std::string> text = FileIO::ReadAllText(entry.path().string());
    ASSERT_TRUE(text.has_value()) << entry.path();
    std::optional<Json> quick = JsonReader::TryParse(*text);
    if (!quick) continue;
    ++read;
    ExpectSameDocument(*quick, Json::parse(*text), entry.path().string());
  }
  // Declined files are skipped above, so this count keeps the test from passing with a reader that
  // declines everything.
  EXPECT_GT(read, 50);
}

}  // namespace
}  // namespace engine
