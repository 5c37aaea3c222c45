// The world's costly moments on the village scene: a world save, an inventory save, the world
// manager's start-up on a stored record, and a level-up.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "resources/inventory_file.h"
#include "world/world_manager.h"

namespace {

// A data folder of its own for the whole run.
class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "world-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string("world-bench");
    engine::DataFolder::Set(path_);
  }
  ~BenchFolder() {
    engine::DataFolder::Set("");
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::unique_ptr<engine::Engine> LoadVillage() {
  auto engine = std::make_unique<engine::Engine>();
  engine::SceneLoader::LoadScene(*engine, engine::Resources::PathOf("scenes/village.json"));
  return engine;
}

void BM_SaveWorld(benchmark::State& state) {
  BenchFolder folder;
  auto engine = LoadVillage();
  engine->RunFrames(1);
  WorldManager& manager = *WorldManager::Instance;
  for (auto _ : state) manager.Save();
}
BENCHMARK(BM_SaveWorld)->Unit(benchmark::kMicrosecond);

void BM_SaveInventory(benchmark::State& state) {
  BenchFolder folder;
  Inventory inventory;
  for (CropType kind :
       {CropType::Coin, CropType::Meat, CropType::Cabbage, CropType::Carrot, CropType::Hamburger})
    inventory.CropHarvestedLargeCallback(kind, 123);
  std::string path = folder.path() + "/inventoryData.txt";
  for (auto _ : state) InventoryFile::Save(path, inventory);
}
BENCHMARK(BM_SaveInventory)->Unit(benchmark::kMicrosecond);

// The start-up sequence on a stored record (a later run), without loading the scene file.
void BM_WorldManagerStartUp(benchmark::State& state) {
  BenchFolder folder;
  LoadVillage()->RunFrames(1);  // writes the record
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = LoadVillage();
    WorldManager& manager = *WorldManager::Instance;
    state.ResumeTiming();
    manager.Start();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WorldManagerStartUp)->Unit(benchmark::kMillisecond);

// From level 1 to 2: areas, chunks, walls, frontier, the mesh rebuild and the save.
void BM_LevelUp(benchmark::State& state) {
  BenchFolder folder;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(folder.path() + "/worldData.txt");
    auto engine = LoadVillage();
    engine->RunFrames(1);
    WorldManager& manager = *WorldManager::Instance;
    state.ResumeTiming();
    manager.LevelUp();
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelUp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
