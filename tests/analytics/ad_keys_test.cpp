/*
 * Checks what key sets answer for their keys, either none or a present value, and which set
 * AdKeys::Instantiate() picks. The file tests write a JSON file into the config folder of a
 * temporary directory, point the packaged assets there and only then build a key set. Errors are
 * read back through a log capture that must exist before the keys are asked for. The list of
 * derived sets and the assets folder are shared by the whole process, so scoped helpers change
 * them and put them back when a test ends.
 */
#include "analytics/ad_keys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "analytics/kit_test_support.h"
#include "platform/log/log.h"

namespace Tovax {
namespace {

// None counts as no match. regex_match has to cover the whole token, so a pattern ending in {6}
// also fixes the length.
bool Matches(const Token& token, const char* pattern) {
  return token && std::regex_match(*token, std::regex(pattern));
}

TEST(AdKeys, BaseKeySetYieldsNoneForEveryKey) {
  AdKeys keys;
  EXPECT_EQ(keys.AdjustAppToken(), std::nullopt);
  EXPECT_EQ(keys.Bear(), std::nullopt);
  // The count and both ends pin the key list, so adding a key, or changing the first or last one,
  // means updating these lines.
  EXPECT_EQ(AdKeys::KeyNames().size(), 34u);
  EXPECT_EQ(AdKeys::KeyNames().front(), "MaxSdkKey");
  EXPECT_EQ(AdKeys::KeyNames().back(), "Bear");
}

TEST(AdKeys, InstantiateTakesTheFirstDerivedKeySet) {
  std::unique_ptr<AdKeys> keys = AdKeys::Instantiate();
  // Relies on the default list of derived sets, so no ScopedKeySets may be alive here.
  EXPECT_NE(dynamic_cast<AdKeysPrototype*>(keys.get()), nullptr);
}

TEST(AdKeys, WithoutDerivedKeySetTheBaseIsUsedWithAnErrorLine) {
  kit_test::ScopedKeySets none({});
  engine::LogCapture log;
  std::unique_ptr<AdKeys> keys = AdKeys::Instantiate();
  // typeid demands exactly the base class; a dynamic_cast to AdKeys would also accept a derived
  // set.
  EXPECT_EQ(typeid(*keys), typeid(AdKeys));
  EXPECT_EQ(keys->AdjustAppToken(), std::nullopt);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error),
            (std::vector<std::string>{"AdKeys の派生クラスが見当たりません。"}));
}

TEST(AdKeys, PrototypeSampleKeysHaveTheirFormsAndKeepNoneApartFromEmpty) {
  AdKeysPrototype keys;
  // The pointers name base class members, but the calls dispatch virtually and reach the
  // prototype's answers. An empty optional does not equal a string, so each comparison also proves
  // that a value is present.
  for (auto key : {&AdKeys::MaxSdkKey, &AdKeys::MaxInterstitialAdUnitId, &AdKeys::MaxRewardedAdUnitId,
                   &AdKeys::MaxBannerAdUnitId, &AdKeys::AdjustGenericEventToken,
                   &AdKeys::AdjustLevelEndEventToken, &AdKeys::AdjustLevelLoopEventToken,
                   &AdKeys::AdjustLevelStartEventToken, &AdKeys::AdjustSessionStartEventToken})
    EXPECT_EQ((keys.*key)(), std::string(""));
  EXPECT_EQ(keys.AdjustPurchaseEventToken(), std::nullopt);
  EXPECT_TRUE(Matches(keys.AdjustAppToken(), "[a-z0-9]{12}"));
  // Only the form of the tokens is checked, so a sample token can be replaced by another of six
  // lowercase letters or digits.
  for (auto key : {&AdKeys::AdjustEngagementEventToken, &AdKeys::AdjustRR1, &AdKeys::AdjustRR6,
                   &AdKeys::AdjustClearStage1, &AdKeys::AdjustClearStage6, &AdKeys::AdjustChunkAnimal1,
                   &AdKeys::AdjustChunkAnimal6, &AdKeys::GetStage1Cabbage, &AdKeys::GetStage2Carrot,
                   &AdKeys::GetStage3Carrot, &AdKeys::Bear})
    EXPECT_TRUE(Matches((keys.*key)(), "[a-z0-9]{6}"));
}

TEST(AdKeys, CpiTestSampleKeysAreTheMinimalSet) {
  AdKeysCpiTest keys;
  EXPECT_TRUE(Matches(keys.AdjustAppToken(), "[a-z]{16}"));
  EXPECT_EQ(keys.AdjustEngagementEventToken(), std::string(""));
  EXPECT_EQ(keys.AdjustLevelEndEventToken(), std::string(""));
  EXPECT_EQ(keys.MaxBannerAdUnitId(), std::string(""));
  // Keys left out of this set must answer none rather than a present value.
  for (auto key : {&AdKeys::AdjustGenericEventToken, &AdKeys::AdjustPurchaseEventToken,
                   &AdKeys::AdjustSessionStartEventToken, &AdKeys::AdjustRR1, &AdKeys::AdjustClearStage3,
                   &AdKeys::AdjustChunkAnimal2, &AdKeys::Bear})
    EXPECT_EQ((keys.*key)(), std::nullopt);
}

struct BrokenKeyFile {
  // Also becomes the test name's suffix, so it must be unique and made of letters and digits.
  const char* name;
  std::optional<std::string> content;  // none: no file at all
  const char* expectedInMessage;
};

// Each case gets a new fixture and with it a new folder, so the file of one case cannot turn up in
// the "Missing" case.
class BrokenKeyFileTest : public testing::TestWithParam<BrokenKeyFile> {
 protected:
  kit_test::TempDataFolder assets_;  // a fresh folder standing in for the packaged assets
};

TEST_P(BrokenKeyFileTest, GivesOneClearErrorAndEveryKeyNone) {
  const BrokenKeyFile& c = GetParam();
  std::filesystem::create_directories(assets_.path() + "/config");
  std::string file = assets_.path() + "/config/adkeys_prototype.json";
  // The temporary stream closes at the end of the statement, so the content is on disk before a
  // key set reads it.
  if (c.content) std::ofstream(file) << *c.content;
  kit_test::ScopedAssetsDir assets(assets_.path());
  engine::LogCapture log;
  AdKeysPrototype first;
  AdKeysPrototype second;
  // Two sets with two lookups each make four failed reads of one file, yet the log may hold a
  // single error.
  for (const AdKeysPrototype* keys : {&first, &second}) {
    EXPECT_EQ(keys->AdjustAppToken(), std::nullopt);
    EXPECT_EQ(keys->MaxSdkKey(), std::nullopt);
  }
  std::vector<std::string> errors = log.Texts(engine::LogLevel::Error);
  // Stops the test here on a wrong count, since errors[0] below needs an entry.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find(c.expectedInMessage), std::string::npos) << errors[0];
  // Several cases carry this marker as a value, and "UnknownKey" as a key name, so a message may
  // point to the line but not quote the file's text.
  EXPECT_EQ(errors[0].find("hiddentoken"), std::string::npos) << "a token reached the log: " << errors[0];
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenKeyFileTest,
    testing::Values(
        BrokenKeyFile{"Missing", std::nullopt, "not found"},
        BrokenKeyFile{"NotJson", std::string("{\n  \"AdjustAppToken\": \"hiddentoken\",\n  oops\n}"),
                      "line 3"},
        BrokenKeyFile{"NotAnObject", std::string("[\"abc\"]"), "no object"},
        BrokenKeyFile{"UnknownKey",
                      std::string("{\n  \"AdjustAppToken\": \"abc\",\n  \"hiddentoken\": \"abc\"\n}"),
                      "unknown key on line 3"},
        BrokenKeyFile{"NumberBeyondDouble",
                      std::string(R"({"AdjustRR1": 1e999, "AdjustRR2": "hiddentoken"})"),
                      "a number too large to read"},
        BrokenKeyFile{"NulByte", std::string("{\"AdjustRR2\": \"hiddentoken\"}\n\0{}", 32),
                      "NUL byte at line 2"},
        BrokenKeyFile{"NotText", std::string(R"({"AdjustRR1": 5})"), "\"AdjustRR1\""}),
    [](const testing::TestParamInfo<BrokenKeyFile>& info) { return info.param.name; });

TEST(AdKeys, NullInTheKeyFileMeansNone) {
  kit_test::TempDataFolder assets;
  std::filesystem::create_directories(assets.path() + "/config");
  std::ofstream(assets.path() + "/config/adkeys_cpitest.json")
      << R"({"AdjustAppToken": null, "MaxSdkKey": ""})";
  // Declared after the folder and so destroyed first: the assets setting is restored before the
  // folder object goes.
  kit_test::ScopedAssetsDir scoped(assets.path());
  AdKeysCpiTest keys;
  EXPECT_EQ(keys.AdjustAppToken(), std::nullopt);
  EXPECT_EQ(keys.MaxSdkKey(), std::string(""));
}

}  // namespace
}  // namespace Tovax
