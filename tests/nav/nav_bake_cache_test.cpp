// Kept navigation bakes: the key follows every input of a bake, a surface loads a kept bake instead of
// baking, changed geometry is baked anew, and broken or foreign files are ignored with a warning.
#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "nav/nav_test_scene.h"
#include "platform/log/log.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/nav/nav_mesh_builder.h"
#include "support/temp_data_folder.h"

using namespace engine;
using navtest::NavTestScene;

namespace {

// Two triangles share the diagonal from (-5, -5) to (5, 5), both with area 0. Every call builds a
// new value, so two results are equal in content without sharing storage.
NavBuildInput Ground() {
  NavBuildInput input;
  input.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, 0);
  input.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, 0);
  return input;
}

struct KeyCase {
  const char* what;
  // Edits the input or the settings in place; a case may append to the input or replace it whole.
  std::function<void(NavBuildInput&, NavBuildSettings&)> change;
};

class BakeKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BakeKeyTest, AnyChangedInputGivesAnotherKey) {
  NavBuildInput input = Ground();
  NavBuildSettings settings;
  const std::uint64_t before = NavBakeCache::KeyOf(input, settings);
  // The second input is built separately, so this fails if the key depends on anything besides the
  // values, such as an address. Without it, a key that differed on every call would pass the
  // inequality below.
  EXPECT_EQ(NavBakeCache::KeyOf(Ground(), NavBuildSettings{}), before) << "equal inputs, equal keys";
  GetParam().change(input, settings);
  EXPECT_NE(NavBakeCache::KeyOf(input, settings), before) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, BakeKeyTest,
    ::testing::Values(
        KeyCase{"a vertex moved by a hair",
                [](NavBuildInput& input, NavBuildSettings&) {
                  NavBuildInput moved;
                  // Only the third corner of this triangle is raised, by 0.001. The other triangle
                  // keeps the same corner at 0, so a key that rounded heights coarsely would miss
                  // the change.
                  moved.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0.001f, 5}, 0);
                  moved.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, 0);
                  input = moved;
                }},
        KeyCase{"another area",
                [](NavBuildInput& input, NavBuildSettings&) {
                  NavBuildInput other;
                  // The positions are those of Ground(); the area of the first triangle is the
                  // only difference.
                  other.AddTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, 3);
                  other.AddTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, 0);
                  input = other;
                }},
        KeyCase{"an obstacle triangle",
                [](NavBuildInput& input, NavBuildSettings&) {
                  input.AddTriangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, NavBuildInput::kObstacle);
                }},
        KeyCase{"a solid box",
                [](NavBuildInput& input, NavBuildSettings&) { input.AddSolidBox(glm::mat4(1)); }},
        KeyCase{"a carved volume",
                [](NavBuildInput& input, NavBuildSettings&) {
                  input.AddCarvedVolume({{0, 0, 0}, {1, 0, 0}, {0, 1, 1}}, 0.4f);
                }},
        KeyCase{"the agent radius", [](NavBuildInput&, NavBuildSettings& s) { s.agentRadius = 0.6f; }},
        KeyCase{"the cell size", [](NavBuildInput&, NavBuildSettings& s) { s.cellSize = 0.25f; }},
        KeyCase{"the smallest region", [](NavBuildInput&, NavBuildSettings& s) { s.minRegionArea = 3; }}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores, so "the cell size" becomes
      // "the_cell_size". The cast matters because isalnum is undefined for negative char values.
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

class KeptBakeTest : public ::testing::Test {
 protected:
  // The folder setting is static and shared by the whole process, so each test points it at its
  // own temporary folder before the first bake and TearDown resets it for the tests that follow.
  void SetUp() override { NavBakeCache::SetFolders(folder.File("navcache")); }
  void TearDown() override { NavBakeCache::SetFolders(""); }
  // The path follows the scene as it is at the moment of the call. A test that needs the file of
  // an earlier state has to save the string before it changes the scene.
  std::string KeptFile() const { return folder.File("navcache/" + NavBakeCache::FileName(Key())); }
  // Gathers the sources afresh each time, so adding or hiding an object changes the result.
  std::uint64_t Key() const {
    return NavBakeCache::KeyOf(scene.surface->CollectSources(), scene.surface->settings());
  }
  static bool Walkable(const Vector3& point) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(point, 0.3f, NavMesh::AllAreas, hit);
  }
  void Overwrite(const std::string& path, const std::string& content) {
    // The temporary stream is closed at the end of this statement, so the content is on file
    // before the next bake reads it.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
  }

  // Declared before scene, so it is destroyed after it and the folder is still there while the
  // scene shuts down.
  TempDataFolder folder;
  NavTestScene scene;
};

TEST_F(KeptBakeTest, ASurfaceLoadsTheBakeKeptForItsInputInsteadOfBaking) {
  scene.AddGround("Ground", 20, 20);
  ASSERT_TRUE(scene.Bake());
  ASSERT_TRUE(std::filesystem::exists(KeptFile()));
  // Keep, under this input's key, the mesh of other geometry (a block in the middle): a surface that
  // loads the kept bake shows the block, one that bakes does not.
  NavBuildInput blocked = scene.surface->CollectSources();
  blocked.AddBox(glm::scale(glm::mat4(1), Vector3(4, 2, 4)), NavBuildInput::kObstacle, 0.4f);
  // blocked is a separate value, so Key() still stands for the open ground. The file therefore
  // pairs the open ground's key with a mesh that has a hole in the middle, a mismatch that only a
  // load can bring to light.
  ASSERT_TRUE(NavBakeCache::Store(Key(), NavMeshBuilder::BakeTile(blocked, scene.surface->settings())));
  ASSERT_TRUE(scene.Bake());
  EXPECT_FALSE(Walkable({0, 0, 0})) << "the kept bake was not used";
  // Shows that a usable mesh was loaded; with no mesh at all, the check before it would pass too.
  EXPECT_TRUE(Walkable({7, 0, 7}));
}

TEST_F(KeptBakeTest, ChangedGeometryIsBakedAndKeptUnderItsOwnKey) {
  scene.AddGround("Ground", 20, 20);
  ASSERT_TRUE(scene.Bake());
  // Saved before the block is added, because KeptFile() names another file from then on.
  const std::string open = KeptFile();
  scene.AddObstacle("Block", 0, 0, 4, 4);
  ASSERT_TRUE(scene.Bake());
  EXPECT_FALSE(Walkable({0, 0, 0})) << "a mesh kept for the open ground stood in for the block";
  EXPECT_NE(KeptFile(), open);
  EXPECT_TRUE(std::filesystem::exists(KeptFile()));
  // Back to the first geometry, and so to its key: the mesh kept for the block may not be used
  // now.
  scene.engine.scene().Find("Block")->SetActive(false);
  ASSERT_TRUE(scene.Bake());
  EXPECT_TRUE(Walkable({0, 0, 0}));
}

struct BrokenCase {
  const char* what;
  // Receives the bytes of the sound file and its key, and returns what is written in its place.
  std::function<std::string(const std::string& kept, std::uint64_t key)> make;
  const char* problem;
};

class BrokenKeptBakeTest : public KeptBakeTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenKeptBakeTest, IsIgnoredWithAWarningNamingItAndTheMeshIsBaked) {
  scene.AddGround("Ground", 20, 20);
  scene.AddObstacle("Block", 0, 0, 4, 4);
  ASSERT_TRUE(scene.Bake());
  const std::string path = KeptFile();
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses keep this from being parsed as a function declaration.
  const std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The cases below cut at byte 40 and change the tenth byte from the end, so the file has to be
  // long enough for both.
  ASSERT_GT(kept.size(), 64u);
  Overwrite(path, GetParam().make(kept, Key()));
  // Started after the first bake, so only messages of the second one are captured.
  LogCapture log;
  ASSERT_TRUE(scene.Bake());
  EXPECT_TRUE(log.Contains("ignoring the kept bake " + path + ": " + GetParam().problem)) << GetParam().what;
  EXPECT_FALSE(Walkable({0, 0, 0}));
  EXPECT_TRUE(Walkable({7, 0, 7}));
  std::ifstream again(path, std::ios::binary);
  // Holds only while baking the same input gives the same bytes each time.
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), kept)
      << "the fresh bake is kept in place of the broken file";
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenKeptBakeTest,
    ::testing::Values(
        BrokenCase{"empty", [](const std::string&, std::uint64_t) { return std::string(); },
                   "not a kept navigation bake"},
        BrokenCase{"text", [](const std::string&, std::uint64_t) { return std::string("hello, world\n"); },
                   "not a kept navigation bake"},
        BrokenCase{"cut short",
                   [](const std::string& kept, std::uint64_t) { return kept.substr(0, kept.size() / 2); },
                   "cut short"},
        BrokenCase{"a flipped byte",
                   [](const std::string& kept, std::uint64_t) {
                     std::string bad = kept;
                     // An exclusive or with a nonzero value changes the byte for certain, whatever
                     // it held, and leaves the file's length as it was.
                     bad[bad.size() - 10] ^= 0x20;
                     return bad;
                   },
                   "its content does not match its checksum"},
        BrokenCase{"another geometry's mesh relabelled with this key",
                   [](const std::string& kept, std::uint64_t key) {
                     // The key sits at byte 16 and the tile starts at byte 40. Encoding with key +
                     // 1 and then writing the wanted key over it gets past a comparison of keys;
                     // the complaint expected is the checksum's, so the checksum has to cover the
                     // key as well as the tile.
                     std::string relabelled = NavBakeCache::Encode(key + 1, kept.substr(40));
                     std::memcpy(relabelled.data() + 16, &key, sizeof key);
                     return relabelled;
                   },
                   "its content does not match its checksum"},
        BrokenCase{"another key's file",
                   [](const std::string& kept, std::uint64_t key) {
                     // Properly encoded, so its checksum is right and the key is what gives it
                     // away. The content is half a file and no real tile, so the key has to be
                     // refused before the tile is looked at.
                     return NavBakeCache::Encode(key + 1, kept.substr(kept.size() / 2));
                   },
                   "kept for other geometry"},
        BrokenCase{"a sound file whose polygon points past the vertices",
                   [](const std::string& kept, std::uint64_t key) {
                     std::string tile = kept.substr(40);
                     dtMeshHeader header;
                     // Copied out because the string's bytes need not be aligned for a
                     // dtMeshHeader.
                     std::memcpy(&header, tile.data(), sizeof header);
                     // In a Detour tile the polygons follow the header and the vertices, each part
                     // padded to 4 bytes; a vertex is three floats, 12 bytes.
                     const size_t firstPoly =
                         dtAlign4(sizeof(dtMeshHeader)) + dtAlign4(12 * header.vertCount);
                     // With 20 vertices the valid indices are 0 to 19 and this writes 27.
                     const unsigned short past = static_cast<unsigned short>(header.vertCount + 7);
                     std::memcpy(tile.data() + firstPoly + offsetof(dtPoly, verts), &past, sizeof past);
                     // Encoded again with the right key, so key and checksum both hold and the
                     // tile's own content is what has to be refused.
                     return NavBakeCache::Encode(key, tile);
                   },
                   "refused"},
        BrokenCase{"a sound file of garbage that Detour refuses",
                   [](const std::string&, std::uint64_t key) {
                     return NavBakeCache::Encode(key, std::string(256, '\x5a'));
                   },
                   "refused"}),
    [](const auto& info) {
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST_F(KeptBakeTest, KeepsOnlyTheNewestFiles) {
  scene.AddGround("Ground", 20, 20);
  const std::string tile =
      NavMeshBuilder::BakeTile(scene.surface->CollectSources(), scene.surface->settings());
  // The same tile goes under keys 1 to kMaxFiles + 5, five more than may stay. Each store has to
  // succeed even when older files make way for it.
  for (std::uint64_t key = 1; key <= NavBakeCache::kMaxFiles + 5; ++key)
    ASSERT_TRUE(NavBakeCache::Store(key, tile));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder.File("navcache"))) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, NavBakeCache::kMaxFiles);
}

TEST(NavBakeCacheOff, WithoutAFolderNothingIsKeptAndEveryBakeBakes) {
  TempDataFolder folder;
  NavBakeCache::SetFolders("");
  NavTestScene scene;
  scene.AddGround("Ground", 20, 20);
  ASSERT_TRUE(scene.Bake());
  EXPECT_FALSE(NavBakeCache::enabled());
  // Asked for right after a bake of this very input, so a hit would mean the bake had been kept
  // after all.
  EXPECT_FALSE(
      NavBakeCache::Load(NavBakeCache::KeyOf(scene.surface->CollectSources(), scene.surface->settings())));
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

}  // namespace
