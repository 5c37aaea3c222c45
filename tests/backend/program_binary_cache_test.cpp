/*
 * Checks a file cache of linked GL programs, first as plain bytes and then with a real driver. The
 * file tests encode entries under a driver name and decode them again, expecting a damaged or
 * foreign file to yield no entries. The window tests build a shader program through a new cache
 * object each time, save, and read from restored() whether the binary came from the file or the
 * sources were compiled.
 */
#include "backend/render/program_binary_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "backend/render/shader_program.h"
#include "backend/window_fixture.h"
#include "platform/log/log.h"

namespace backend {
namespace {

using Entries = std::map<std::string, ProgramBinaryCache::Entry>;

// The 300-byte binary has a length that does not fit in one byte, so the round trip also covers
// the higher bytes of a length.
Entries TwoPrograms() {
  Entries entries;
  entries["mesh"] = {0x1122334455667788ull, 0x8741, {1, 2, 3, 4, 5}};
  entries["ui"] = {42, 0x8741, std::vector<unsigned char>(300, 7)};
  return entries;
}

TEST(ProgramBinaryCacheFileTest, RoundTripsAndRefusesEveryDamagedOrForeignFile) {
  const std::string driver = "OpenGL ES 3.2 Mesa / llvmpipe";
  const std::string file = ProgramBinaryCache::Encode(driver, TwoPrograms());
  Entries read;
  ASSERT_TRUE(ProgramBinaryCache::Decode(file, driver, read));
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read["mesh"].sourceHash, 0x1122334455667788ull);
  EXPECT_EQ(read["mesh"].format, 0x8741u);
  EXPECT_EQ(read["mesh"].binary, (std::vector<unsigned char>{1, 2, 3, 4, 5}));
  EXPECT_EQ(read["ui"].binary.size(), 300u);
  // read still holds two entries here, so this also shows that decoding an empty set clears the
  // output.
  ASSERT_TRUE(ProgramBinaryCache::Decode(ProgramBinaryCache::Encode(driver, {}), driver, read));
  EXPECT_TRUE(read.empty());

  std::string badMagic = file;
  badMagic[0] = 'X';
  std::string hugeLength = file;
  // The length follows the 8 bytes at the start of the file, so index 11 is its last byte. Stored
  // lowest byte first, the 29 characters of the driver name turn into 0x7F00001D.
  hugeLength[8 + 3] = char(0x7F);  // the driver name's length runs far past the end
  const struct {
    const char* what;
    std::string bytes;
    std::string driver;
  } refused[] = {
      {"empty", "", driver},
      {"other magic", badMagic, driver},
      {"another driver", file, driver + " 2"},
      {"cut in the header", file.substr(0, 10), driver},
      {"cut in the last binary", file.substr(0, file.size() - 1), driver},
      {"cut after the count", file.substr(0, 8 + 4 + driver.size() + 4), driver},
      {"bytes after the end", file + "x", driver},
      {"length past the end", hugeLength, driver},
  };
  for (const auto& c : refused) {
    // The output is refilled for each case, so finding it empty afterwards proves that the refusal
    // cleared it.
    read = TwoPrograms();
    EXPECT_FALSE(ProgramBinaryCache::Decode(c.bytes, c.driver, read)) << c.what;
    EXPECT_TRUE(read.empty()) << c.what << ": nothing of a refused file is used";
  }
}

TEST(ProgramBinaryCacheFileTest, HashSeesEveryTextAndWhereOneEnds) {
  uint64_t base = ProgramBinaryCache::HashSources({"#version 300 es\n", "void main(){}", "out vec4 c;"});
  EXPECT_EQ(base, ProgramBinaryCache::HashSources({"#version 300 es\n", "void main(){}", "out vec4 c;"}));
  EXPECT_NE(base, ProgramBinaryCache::HashSources({"#version 330 core\n", "void main(){}", "out vec4 c;"}));
  EXPECT_NE(base, ProgramBinaryCache::HashSources({"#version 300 es\n", "void main(){}", "out vec4 d;"}));
  // Both lists join to "abc", so a hash over the joined text alone would make them equal.
  EXPECT_NE(ProgramBinaryCache::HashSources({"ab", "c"}), ProgramBinaryCache::HashSources({"a", "bc"}));
}

const char* const kVertex =
    "layout(location = 0) in vec2 aPosition;\nvoid main() { gl_Position = vec4(aPosition, 0.0, 1.0); }\n";
const char* const kFragment =
    "uniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor; }\n";
// Differs from kFragment in the output expression alone, so a rebuild with it shows that the
// source text decides whether a kept binary fits.
const char* const kOtherFragment =
    "uniform vec4 uColor;\nout vec4 fragColor;\nvoid main() { fragColor = uColor * 0.5; }\n";

// Gives each test a GL context and its own empty folder, and skips where there is no window or the
// driver has no binary formats. The window must come first, because asking the cache whether it is
// usable depends on the driver.
class ProgramBinaryCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window = testing::OpenHiddenWindow(engine, 64, 64, &failure);
    if (!window) GTEST_SKIP() << "no GL window here: " << failure;
    folder = std::filesystem::temp_directory_path() /
             ("program_cache_test_" + std::to_string(::getpid()) + "_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Leftovers of an earlier run with the same process id would make the first build restore a
    // program instead of compiling it.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    path = (folder / "gl_program_cache.bin").string();
    if (!ProgramBinaryCache(path).usable()) GTEST_SKIP() << "the GL driver offers no program binary formats";
  }
  void TearDown() override {
    // TearDown also runs after a skip in SetUp, and folder is still empty if the window did not
    // open.
    if (!folder.empty()) std::filesystem::remove_all(folder);
  }
  // Builds the program through a cache on the file and saves it; how many programs came from the file.
  int BuildThroughCache(const char* fragment, GLint* colorLocation = nullptr) {
    // A new cache object per call means a restored program can only come from the file, not from
    // memory kept by the previous build.
    ProgramBinaryCache cache(path);
    ShaderProgram program("flat", kVertex, fragment, window->isOpenGLES(), &cache);
    EXPECT_NE(program.id(), 0u);
    if (colorLocation) *colorLocation = program.Uniform("uColor");
    cache.Save();
    return cache.restored();
  }
  // Declared before the window so that it is destroyed after it; members go in reverse order.
  engine::Engine engine;
  std::string failure;
  std::unique_ptr<GameWindow> window;
  std::filesystem::path folder;
  std::string path;
};

TEST_F(ProgramBinaryCacheTest, SecondBuildTakesTheKeptBinaryAndChangedSourcesCompileAgain) {
  GLint compiledColor = -1, restoredColor = -1;
  EXPECT_EQ(BuildThroughCache(kFragment, &compiledColor), 0) << "nothing kept on the first run";
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(BuildThroughCache(kFragment, &restoredColor), 1);
  // GL reports an unknown uniform as -1, so a location of 0 or more shows that the restored
  // program can be queried.
  EXPECT_GE(restoredColor, 0) << "the restored program is linked and has its uniforms";
  EXPECT_EQ(restoredColor, compiledColor);
  EXPECT_EQ(BuildThroughCache(kOtherFragment), 0) << "new sources are compiled, not taken from the file";
  // Saving after the recompile replaced the outdated binary, so the changed sources are now
  // restored too.
  EXPECT_EQ(BuildThroughCache(kOtherFragment), 1);
}

TEST_F(ProgramBinaryCacheTest, DamagedFileIsNamedInOneWarningAndWrittenAnew) {
  ASSERT_EQ(BuildThroughCache(kFragment), 0);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // A binary the driver cannot take (its bytes changed, the file's framing intact), then a cut file.
  std::string garbled = bytes;
  // Flipping the last 64 bytes changes the end of the stored binary and leaves the lengths before
  // it alone, so the refusal has to come from the driver and not from decoding.
  for (size_t i = bytes.size() - 64; i < bytes.size(); ++i) garbled[i] = char(garbled[i] ^ 0x5A);
  for (const std::string& damaged : {garbled, bytes.substr(0, bytes.size() / 2)}) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged;
    // A new capture for each damaged file, so the count of one belongs to that file alone.
    engine::LogCapture log;
    EXPECT_EQ(BuildThroughCache(kFragment), 0);
    EXPECT_EQ(log.Count("gl_program_cache.bin: GL program cache not used"), 1);
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 0u);
    EXPECT_EQ(BuildThroughCache(kFragment), 1) << "the file was written anew from the compiled program";
  }
}

}  // namespace
}  // namespace backend
