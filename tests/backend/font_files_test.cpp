/*
 * Checks where a font file is looked for: first in the fonts folder under the assets, then at a
 * fixed system path known for certain names. Each search returns the chosen path, empty if there
 * is none, and the list of places that were considered.
 */
#include "backend/render/font_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace backend {
namespace {

namespace fs = std::filesystem;

class FontFilesTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running at the same time out of each other's folders.
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("font-files-" + std::to_string(::getpid()));
    fs::create_directories(root_ / "fonts");
  }
  void TearDown() override { fs::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the file is complete before Find
  // looks for it.
  void Bundle(const std::string& name) { std::ofstream(root_ / "fonts" / name) << "font"; }
  std::string assets() const { return root_.string(); }

  fs::path root_;
};

// The bundled copy wins; without it the system package's file; a font the game does not use has no system
// place.
TEST_F(FontFilesTest, BundledCopyFirstThenTheSystemFont) {
  const std::string system = FontFiles::SystemPath("DejaVuSans-Bold.ttf");
  ASSERT_EQ(system, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  // Machines without the system font package skip this part; the checks after it do not depend on
  // it.
  if (fs::exists(system)) {
    FontFileSearch fromSystem = FontFiles::Find("DejaVuSans-Bold.ttf", assets());
    EXPECT_EQ(fromSystem.path, system);
  }
  Bundle("DejaVuSans-Bold.ttf");
  FontFileSearch bundled = FontFiles::Find("DejaVuSans-Bold.ttf", assets());
  EXPECT_EQ(bundled.path, assets() + "/fonts/DejaVuSans-Bold.ttf");
  // The system path is listed as well, even though the bundled copy was found first.
  EXPECT_EQ(bundled.tried, (std::vector<std::string>{assets() + "/fonts/DejaVuSans-Bold.ttf", system}));

  FontFileSearch unknown = FontFiles::Find("Nowhere.ttf", assets());
  EXPECT_TRUE(unknown.path.empty());
  EXPECT_EQ(unknown.tried, (std::vector<std::string>{assets() + "/fonts/Nowhere.ttf"}));
  EXPECT_EQ(FontFiles::SystemPath("VL-Gothic-Regular.ttf"),
            "/usr/share/fonts/truetype/vlgothic/VL-Gothic-Regular.ttf");
}

}  // namespace
}  // namespace backend
