#pragma once
// Brings the village up and keeps its progress: loads or creates the world record, applies it to every
// house, area, chunk and craft task, rebuilds the navigation mesh, lays the areas into a square grid,
// shows the walls between open and closed land, reveals the frontier, shows the chunks the level
// allows, holds level, experience and a coin counter, performs the level-up and saves the record.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"
#include "world/level_table.h"
#include "world/level_up_bake_ahead.h"
#include "world/world_data.h"

class Area;
class Chunk;
class CraftTask;
class House;

class WorldManager : public engine::Component {
 public:
  static engine::Ref<WorldManager> Instance;

  // Authored
  engine::Ref<engine::Transform> world;               // children: the land chunks
  engine::Ref<engine::Transform> stage;               // children: the areas
  static constexpr std::int32_t kMaxGridSize = 1000;  // a million cells
  std::int32_t gridSize = 20;
  float gridScale = 5.0f;
  engine::Ref<engine::NavMeshSurface> navMeshSurface;
  engine::Ref<LevelTableSO> expTableSo;

  // Raised after every experience gain with the gain and whether it completes a level (a destroyed house).
  engine::Multicast<int, bool> OnAddExp;
  // Asks for the anger effect at a place.
  engine::Multicast<engine::Transform*, int> OnDisplayedAngry;

  void Awake() override;
  void Start() override;
  // Keeps the next level-up's navigation mesh baked ahead.
  void LateUpdate() override;
  // Going to the background and the end of the run save the record with the live prices.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  std::int32_t GetCoins() const { return coins; }
  std::int32_t GetExp() const { return exp; }
  std::int32_t GetLevel() const { return level; }
  void AddCoins(int amount);
  void UseCoins(int amount);
  void AddExp(int value, bool isFlag);
  void LevelUp();
  // True while the table has a level above this one.
  bool CanLevelUp() const { return level < GetExpListCount() - 1; }
  // What LevelUp() would show and hide, now, without changing anything: the activity it gives the
  // objects it touches. The navigation bake of the level-up gathers today's sources with these.
  engine::ActivityChanges ActivityAfterLevelUp() const;
  std::int32_t GetCurrentLevelMaxExpSO() const;
  int GetExpListCount() const;
  void PlayParticleAngry(engine::Transform* place, int amount);
  void BakeMeshSurface();
  void Save() { SaveWorld(); }
  void HouseHpChangedCallback() { shouldSave = true; }

  // Read access for views, tools and tests.
  const WorldData& GetWorldData() const { return worldData; }
  const std::string& GetDataPath() const { return dataPath; }
  bool GetShouldSave() const { return shouldSave; }
  // The area in grid cell (x, z), or null.
  Area* GetGridArea(int x, int z) const;
  int meshBakeCount() const { return meshBakes_; }
  const LevelUpBakeAhead& levelUpBakeAhead() const { return bakeAhead_; }

 private:
  // Start-up, in order.
  void SetArrayHouses();
  void LoadWorld();
  void InitializeHouse();
  void InitializeStage();
  void Initialize();
  void InitializeCraft();
  void GridInitialize();
  void UpdateChunkWalls();
  void UpdateGridRenderers();
  void DispalyChunk();
  void AddGridActivityAt(std::int32_t next, engine::ActivityChanges& changes) const;

  // The record.
  void CreateWorld();
  bool ReadWorld(const std::string& text);
  void RepairCraftList();
  void ClampLoadedValues(std::vector<std::string>& problems);
  static void ClampCraftPrice(size_t k, CraftTaskCraftData& entry, const CraftTask& task,
                              std::vector<std::string>& problems);
  void UpdateData();
  void UpdateHouseData();
  void SetCraftData();
  void LoadCraftData(WorldData& data);
  // False when the file could not be written; "TrySaveGame" then writes it again a second later.
  bool SaveWorld();
  void SaveHouseCurrentHp(WorldData& data);

  void TrySaveGame();
  void ReleaseMemory();
  void UpdateCoinContainers();
  void ChunkUnlockedCallback() { SaveWorld(); }
  // A payment's price is saved with its coin, in the payment's save unit.
  void ChunkPriceChangedCallback() { SaveWorld(); }
  void StageUnlockedCallback();

  // The scene's promises: every child of `stage` carries an Area, every child of `world` a Chunk, and
  // every area's position maps into the grid.
  void CheckAuthored() const override;
  bool IsValidGridPosition(int x, int y) const { return x >= 0 && x < gridSize && y >= 0 && y < gridSize; }
  std::int64_t GridCellOf(float coordinate) const;
  bool IsValidGridCell(std::int64_t x, std::int64_t z) const;
  bool IsUnlockedNeighbour(int x, int z) const;
  std::vector<Chunk*> Chunks() const;
  std::vector<Area*> Areas() const;
  std::vector<Area*> AreasWithCraft() const;
  House* HouseAt(size_t index) const;

  std::vector<engine::Ref<engine::Transform>> house;
  WorldData worldData;
  std::string dataPath;
  bool shouldSave = false;
  std::int32_t coins = 0;
  std::int32_t exp = 0;
  std::int32_t level = 0;
  std::vector<engine::Ref<Area>> grid;  // gridSize × gridSize, x major

  engine::Subscription chunkUnlocked_;
  engine::Subscription chunkPriceChanged_;
  engine::Subscription areaUnlocked_;
  int meshBakes_ = 0;
  LevelUpBakeAhead bakeAhead_;
};
