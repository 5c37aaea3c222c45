// Finding the assets: beside a built executable, in the install layout, or where the override points; a
// search that finds nothing names every folder it tried.
#include "platform/scene/assets_location.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/scene/scene_loader.h"
#include "support/temp_data_folder.h"

using engine::AssetsLocation;
namespace fs = std::filesystem;

namespace {

class AssetsLocationTest : public ::testing::Test {
 protected:
  // Makes `relative` (under the scratch folder) hold the assets' marker file.
  std::string Assets(const std::string& relative) {
    fs::path folder = root / relative;
    // An ofstream creates no folders, so they must exist before the marker is written.
    fs::create_directories(folder / "scenes");
    std::ofstream(folder / AssetsLocation::kMarkerFile) << "{}";
    return folder.string();
  }
  std::string Folder(const std::string& relative) {
    fs::create_directories(root / relative);
    return (root / relative).string();
  }
  TempDataFolder scratch;
  // Initialized from scratch, so it has to stay declared after it.
  fs::path root = scratch.path();
};

TEST_F(AssetsLocationTest, FindsTheBuildFolderThenTheInstallLayout) {
  struct Case {
    const char* name;
    std::vector<std::string> assetFolders;  // folders that hold the assets
    std::vector<std::string> bareFolders;   // folders that exist without them
    std::string want;                       // empty: none found
  };
  const Case cases[] = {
      {"build folder", {"build/assets"}, {}, "build/assets"},
      {"install", {"share/games/village"}, {}, "share/games/village"},
      {"build folder first", {"bin/assets", "share/games/village"}, {}, "bin/assets"},
      {"an empty assets folder is passed over",
       {"share/games/village"},
       {"bin/assets"},
       "share/games/village"},
      {"nothing", {}, {"bin/assets", "share/games/village/scenes"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removes the scratch folder itself, so no case sees another's folders; Folder and Assets make
    // it again on the way to their own paths.
    fs::remove_all(root);
    // The build case puts the program in build, next to build/assets. The others use bin:
    // bin/assets is tried first, then share/games/village beside bin.
    std::string executable = Folder(c.want == "build/assets" ? "build" : "bin");
    for (const std::string& folder : c.assetFolders) Assets(folder);
    for (const std::string& folder : c.bareFolders) Folder(folder);
    // The first two arguments are the override's value and its variable's name, both blank here;
    // the third is the folder holding the program, not the program's path.
    AssetsLocation::Search search = AssetsLocation::Locate("", "", executable);
    // Locate returns a path with links resolved, so the wanted one is resolved too. canonical
    // throws for a missing path, hence the separate branch for a case that finds nothing.
    EXPECT_EQ(search.folder, c.want.empty() ? "" : fs::canonical(root / c.want).string());
    // A problem is reported exactly when nothing was found.
    EXPECT_EQ(AssetsLocation::Problem(search).empty(), search.found());
  }
}

TEST_F(AssetsLocationTest, NothingFoundNamesEveryFolderTriedAndTheOverride) {
  std::string executable = Folder("prefix/bin");
  AssetsLocation::Search search = AssetsLocation::Locate("", "", executable);
  ASSERT_FALSE(search.found());
  // Listed in the order tried, with the step up from bin already folded away: prefix/share, not
  // prefix/bin/../share.
  EXPECT_EQ(search.tried, (std::vector<std::string>{(root / "prefix/bin/assets").string(),
                                                    (root / "prefix/share/games/village").string()}));
  std::string problem = AssetsLocation::Problem(search);
  for (const std::string& folder : search.tried)
    EXPECT_NE(problem.find(folder), std::string::npos) << problem;
  // The variable is named although Locate was given a blank name for it, so the message tells the
  // player what to set.
  EXPECT_NE(problem.find("VILLAGE_ASSETS_DIR"), std::string::npos) << problem;

  // Without a folder for the program there is nowhere to look, and the message must still name the
  // variable.
  EXPECT_NE(AssetsLocation::Problem(AssetsLocation::Locate("", "", "")).find("VILLAGE_ASSETS_DIR"),
            std::string::npos);
}

TEST_F(AssetsLocationTest, TheOverrideWinsAndNeedsOnlyBeAFolder) {
  std::string executable = Folder("prefix/bin");
  // A complete install is in reach, so the search would succeed without the override; that is what
  // makes both checks below meaningful.
  Assets("prefix/share/games/village");
  std::string own = Folder("mine");  // no marker: tests and modders point it at partial folders
  EXPECT_EQ(AssetsLocation::Locate(own, "VILLAGE_ASSETS_DIR", executable).folder, own);

  AssetsLocation::Search wrong =
      AssetsLocation::Locate((root / "missing").string(), "VILLAGE_ASSETS_DIR", executable);
  EXPECT_FALSE(wrong.found()) << "a wrong override must not fall back to another folder silently";
  EXPECT_EQ(AssetsLocation::Problem(wrong),
            "VILLAGE_ASSETS_DIR names \"" + (root / "missing").string() + "\", which is not a folder");
}

TEST(AssetsLocation, ABuiltTestProgramFindsTheSourceTreesAssetsThroughItsBuildFolder) {
  // Either variable would steer the search away from the build folder, which is what this test is
  // about.
  for (const char* variable : {AssetsLocation::kOverrideVariable, AssetsLocation::kLegacyOverrideVariable})
    if (std::getenv(variable)) GTEST_SKIP() << variable << " is set";
  AssetsLocation::Search search = AssetsLocation::Locate();
  ASSERT_TRUE(search.found()) << AssetsLocation::Problem(search);
  // The rest of the engine must take its assets from the same folder the search reports.
  EXPECT_EQ(engine::Resources::AssetsDir(), search.folder);
  EXPECT_EQ(search.folder, fs::canonical(fs::path(VILLAGE_FIXTURES_DIR) / "../../assets").string())
      << "the build folder's link is followed to the source tree's assets";
}

}  // namespace
