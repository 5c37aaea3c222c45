// Text shown on a terminal or in a log: valid UTF-8 passes unchanged, every other byte shows as \xNN.
#include <gtest/gtest.h>

#include "platform/core/utf8_text.h"

using engine::Utf8Text;

namespace {

// Checks the escaping over a table that pairs raw bytes with the text expected on screen. For each
// row the test compares the output, checks that Valid agrees with whether anything had to change,
// and checks that the escaped result is itself valid.
struct Utf8Case {
  const char* name;
  std::string text;
  const char* shown;
};

class Utf8TextTest : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8TextTest, ShowsEveryByteThatIsNotUtf8Escaped) {
  const Utf8Case& c = GetParam();
  EXPECT_EQ(Utf8Text::Escaped(c.text), c.shown);
  // Compares contents: for LoneContinuation the byte 80 has become the four characters \x80, so
  // the two differ and Valid must be false.
  EXPECT_EQ(Utf8Text::Valid(c.text), c.text == c.shown);
  EXPECT_TRUE(Utf8Text::Valid(Utf8Text::Escaped(c.text)));
}

// InvalidThenValid shows that decoding resumes right after a bad byte: FF is escaped, and the
// three bytes behind it pass as one character.
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8TextTest,
    ::testing::Values(Utf8Case{"Ascii", "worldData.txt: ok", "worldData.txt: ok"},
                      Utf8Case{"Japanese", "進行状況を保存できません", "進行状況を保存できません"},
                      Utf8Case{"FourBytes", "\xF0\x9F\x90\xBB bear", "\xF0\x9F\x90\xBB bear"},
                      Utf8Case{"LoneContinuation", "a\x80z", "a\\x80z"},
                      Utf8Case{"Overlong", "\xC0\x80", "\\xC0\\x80"},
                      Utf8Case{"Surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
                      Utf8Case{"PastTheLastCodePoint", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
                      Utf8Case{"CutShortAtTheEnd", "ok\xE3\x81", "ok\\xE3\\x81"},
                      Utf8Case{"InvalidThenValid", "\xFF\xE3\x81\x82", "\\xFF\xE3\x81\x82"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
