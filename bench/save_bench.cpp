// What a save costs the frame that makes it: the inventory's text written at once (temporary file,
// fsync, rename) against handed to the writer thread. Compare the two as a ratio.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/storage/background_file_saver.h"
#include "platform/storage/file_saver.h"

namespace {

std::string Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "village-save-bench-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : std::string(".");
}

const std::string kInventory =
    R"({"items": [{"cropType": 0, "amount": 125}, {"cropType": 2, "amount": 7}, {"cropType": 3, "amount": 4}]})";

void SaveAtOnce(benchmark::State& state) {
  const std::string folder = Folder();
  engine::ImmediateFileSaver saver;
  for (auto _ : state) saver.Submit(folder + "/inventoryData.txt", kInventory);
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveAtOnce)->UseRealTime();

void SaveThroughTheWriterThread(benchmark::State& state) {
  const std::string folder = Folder();
  {
    engine::BackgroundFileSaver saver;
    for (auto _ : state) saver.Submit(folder + "/inventoryData.txt", kInventory);
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SaveThroughTheWriterThread)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
