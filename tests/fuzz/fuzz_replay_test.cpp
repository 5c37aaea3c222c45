// Every fuzz target of tools/fuzz, run briefly in the normal suite: each seed of targets.txt as it is,
// then a fixed sequence of mutations of them (byte flips, inserted tokens, cut and repeated ranges).
// A target throws or aborts on a finding, which fails the test. VILLAGE_FUZZ_REPLAY_RUNS changes
// how many mutations each target gets.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/fuzz/fuzz_target.h"

namespace {

namespace fs = std::filesystem;

// Replays the registered fuzz targets with seed files and repeatable mutations of them.
// ReadTargetsFile turns targets.txt into one TargetSeeds per line, and these become the parameters
// of FuzzReplayTest, which looks up the registered function by name and feeds it the seeds, an
// empty input and then the mutations. The name is the only link between list and registry and is
// checked both ways: the replay fails for a listed target that is not built in, the last test for
// a built one that is not listed.
struct TargetSeeds {
  std::string name;
  size_t maxLength = 0;
  std::vector<std::string> seeds;
};

// GoogleTest finds this by argument-dependent lookup and shows a parameter by its name instead of
// dumping the bytes of the struct.
void PrintTo(const TargetSeeds& target, std::ostream* out) {
  *out << target.name;
}

// Binary mode keeps every byte as stored; a file that cannot be opened gives an empty string.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each line holds a name, a length limit, an extension and any number of folders, separated by
// whitespace, such as: name 4096 .json folderA folderB. The extension needs its dot, because
// path::extension() returns it with one.
std::vector<TargetSeeds> ReadTargetsFile() {
  const fs::path source = VILLAGE_SOURCE_DIR;
  std::ifstream list(source / "tools/fuzz/targets.txt");
  std::vector<TargetSeeds> targets;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    TargetSeeds target;
    std::string extension, folder;
    fields >> target.name >> target.maxLength >> extension;
    std::vector<fs::path> files;
    while (fields >> folder) {
      // Iterating a missing folder would throw. A target left without seeds this way fails later,
      // in its own replay test.
      if (!fs::is_directory(source / folder)) continue;
      for (const auto& entry : fs::recursive_directory_iterator(source / folder))
        if (entry.is_regular_file() && entry.path().extension() == extension) files.push_back(entry.path());
    }
    // Directory order is unspecified, and the mutations pick seeds by index, so sorting keeps the
    // inputs the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::string bytes = ReadBytes(file);
      // A file over the limit is cut, not dropped, so its beginning still serves as a seed.
      if (bytes.size() > target.maxLength) bytes.resize(target.maxLength);
      target.seeds.push_back(std::move(bytes));
    }
    targets.push_back(std::move(target));
  }
  return targets;
}

// Tokens that loaders meet badly: numbers beyond every range, NUL, nesting, quotes, self references.
const std::vector<std::string> kTokens = {"1e999",
                                          "-1e999",
                                          "1e300",
                                          "2147483648",
                                          "-2147483649",
                                          "4294967296",
                                          "nan",
                                          "null",
                                          "true",
                                          "{",
                                          "}",
                                          "[",
                                          "]",
                                          "\"",
                                          "\\u0000",
                                          std::string(1, '\0'),
                                          "[[[[[[[[",
                                          "{\"asset\": \"input.json\"}",
                                          "\"template\": \"input.json\", ",
                                          ",",
                                          ":",
                                          "0",
                                          "-1",
                                          "\xff\xfe"};

// Applies one to four edits to its own copy, each working on the result of the one before. All
// randomness comes from the caller's generator, so the same state and input give the same output.
std::string Mutate(std::string bytes, std::mt19937& random) {
  auto below = [&random](size_t n) {
    // Gives 0 to n - 1. Zero needs its own case, because n - 1 would wrap round to the largest
    // size_t.
    return n == 0 ? size_t{0} : std::uniform_int_distribution<size_t>(0, n - 1)(random);
  };
  const int steps = 1 + static_cast<int>(below(4));
  for (int step = 0; step < steps; ++step) {
    // May equal the size, meaning the end of the text; insert, erase and resize all accept that
    // position.
    const size_t at = below(bytes.size() + 1);
    switch (below(6)) {
      case 0:  // flip a bit
        // Flipping bit 3, for example, turns the character 0 (hex 30) into 8 (hex 38).
        if (!bytes.empty()) bytes[below(bytes.size())] ^= static_cast<char>(1 << below(8));
        break;
      case 1:  // a token in
        bytes.insert(at, kTokens[below(kTokens.size())]);
        break;
      case 2:  // a range out
        // Takes out 1 to 64 bytes; erase stops at the end of the text, so near the end fewer go.
        bytes.erase(at, below(64) + 1);
        break;
      case 3:  // a range repeated
        // Copies up to 256 bytes in front of themselves: abc with position 1 and length 1 becomes
        // abbc.
        if (at < bytes.size()) bytes.insert(at, bytes.substr(at, below(256) + 1));
        break;
      case 4:  // a random byte over another
        if (!bytes.empty()) bytes[below(bytes.size())] = static_cast<char>(below(256));
        break;
      default:  // cut short
        // The position is never past the size, so this only shortens the text or leaves it as it
        // is.
        bytes.resize(at);
        break;
    }
  }
  return bytes;
}

// Unset or empty means 400. A text that is not a number reads as 0, and then only the seeds and
// the empty input are fed.
int RunsPerTarget() {
  const char* runs = std::getenv("VILLAGE_FUZZ_REPLAY_RUNS");
  return runs && *runs ? std::atoi(runs) : 400;
}

int Feed(fuzz::TargetFunction function, const std::string& bytes) {
  return function(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class FuzzReplayTest : public testing::TestWithParam<TargetSeeds> {};

TEST_P(FuzzReplayTest, SeedsAndMutationsLoadOrAreRefusedCleanly) {
  const TargetSeeds& target = GetParam();
  fuzz::Prepare();
  // begin and end come from separate calls, so Targets() has to return a reference to one
  // container and not a copy.
  auto registered = std::find_if(fuzz::Targets().begin(), fuzz::Targets().end(),
                                 [&](const fuzz::Target& each) { return each.name == target.name; });
  ASSERT_NE(registered, fuzz::Targets().end())
      << "targets.txt names " << target.name << ", which is not built in";
  ASSERT_FALSE(target.seeds.empty()) << target.name << " has no seeds";
  for (const std::string& seed : target.seeds) Feed(registered->function, seed);
  Feed(registered->function, "");
  // The fixed seed makes mutation 17 the same input on each run, as long as the seed files and the
  // standard library stay the same.
  std::mt19937 random(20261224);
  // Small seeds are mutated more often: they load fastest and reach the same code.
  std::vector<size_t> order(target.seeds.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t a, size_t b) { return target.seeds[a].size() < target.seeds[b].size(); });
  const int runs = RunsPerTarget();
  for (int run = 0; run < runs; ++run) {
    // Index 0, the smallest seed, comes up with probability 0.3, index 1 with 0.21, index 2 with
    // 0.147 and so on. Draws past the end fall on the last index, so a single seed gets all the
    // runs.
    size_t pick =
        order[std::min(order.size() - 1, static_cast<size_t>(std::geometric_distribution<int>(0.3)(random)))];
    std::string input = Mutate(target.seeds[pick], random);
    // Inserted tokens and repeated ranges can push the input over the target's limit.
    if (input.size() > target.maxLength) input.resize(target.maxLength);
    SCOPED_TRACE("mutation " + std::to_string(run));
    Feed(registered->function, input);
  }
}

// Each target is registered by its file; every one must have a line in targets.txt too.
TEST(FuzzTargetsTest, EveryBuiltTargetIsListed) {
  std::vector<TargetSeeds> listed = ReadTargetsFile();
  for (const fuzz::Target& target : fuzz::Targets())
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const TargetSeeds& each) {
      return each.name == target.name;
    })) << target.name;
}

// The target's name becomes part of the test name, so it must be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplayTest, testing::ValuesIn(ReadTargetsFile()),
                         [](const testing::TestParamInfo<TargetSeeds>& info) { return info.param.name; });

}  // namespace
