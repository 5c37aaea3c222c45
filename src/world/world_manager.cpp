/*
 * Sets up the village from its saved record and keeps the level, coins, experience and area grid
 * that the rest of the world works from. Start gathers the houses, loads the record, passes it on
 * to houses, chunks and craft tasks, and then builds the grid from which walls and clouds are
 * derived. Later changes save the world, and a level-up also refreshes chunks, walls, clouds and
 * the navigation mesh. The activity methods predict the outcome of the next level-up without
 * touching the scene, so they must stay in step with LevelUp and the two grid updates.
 */
#include "world/world_manager.h"

#include <algorithm>

#include "platform/audio/audio_clip_library.h"
#include "platform/core/saturating.h"
#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/save_recovery.h"
#include "platform/ui/ui_text.h"
#include "world/area.h"
#include "world/area_walls.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/world_data_file.h"

engine::Ref<WorldManager> WorldManager::Instance;

void WorldManager::Awake() {
  // The first manager to wake becomes the instance; a later one has its whole game object
  // destroyed.
  if (!Instance)
    Instance.Reset(this);
  else if (Instance.get() != this)
    gameObject().scene().Destroy(gameObject());
  chunkUnlocked_ = Chunk::OnUnlocked.Subscribe([this] { ChunkUnlockedCallback(); });
  chunkPriceChanged_ = Chunk::OnPriceChanged.Subscribe([this] { ChunkPriceChangedCallback(); });
  areaUnlocked_ = Area::OnUnlocked.Subscribe([this] { StageUnlockedCallback(); });
}

void WorldManager::OnApplicationPause(bool paused) {
  // The path is empty until Start sets it, so a pause before loading cannot replace the saved
  // world with an unloaded one.
  if (paused && !dataPath.empty()) SaveWorld();
}

void WorldManager::OnApplicationQuit() {
  if (!dataPath.empty()) SaveWorld();
}

void WorldManager::Start() {
  dataPath = engine::DataFolder::Path() + "/worldData.txt";
  // Has to come before InitializeHouse, which finds its houses through the list filled here.
  SetArrayHouses();
  LoadWorld();
  InitializeHouse();
  InitializeStage();
  Initialize();
  InitializeCraft();
  // Both grid updates below read their areas from this grid and would find none without it.
  GridInitialize();
  UpdateChunkWalls();
  UpdateGridRenderers();
  DispalyChunk();
  // Once walls, locked areas and chunks are as the level has them: the clouds of locked areas are
  // cut from the first mesh and hidden walls are not.
  BakeMeshSurface();
  InvokeRepeating("TrySaveGame", 1, 1, [this] { TrySaveGame(); });
  InvokeRepeating("ReleaseMemory", 1, 25, [this] { ReleaseMemory(); });
}

// ---- scene lists

std::vector<Chunk*> WorldManager::Chunks() const {
  std::vector<Chunk*> chunks;
  if (!world) return chunks;
  // A child without a Chunk stays in the list as null, so that an index remains the child position
  // that chunkPrices is stored by.
  for (engine::Transform* child : world->children())
    chunks.push_back(child->gameObject().GetComponent<Chunk>());
  return chunks;
}

std::vector<Area*> WorldManager::Areas() const {
  std::vector<Area*> areas;
  if (!stage) return areas;
  for (engine::Transform* child : stage->children())
    areas.push_back(child->gameObject().GetComponent<Area>());
  return areas;
}

std::vector<Area*> WorldManager::AreasWithCraft() const {
  std::vector<Area*> areas;
  // Unlike Areas this list has no gaps: a position in it is the index into the saved craft
  // entries, so changing the order or the filter would shift saved progress to other areas.
  for (Area* area : Areas())
    if (area && area->TryGetCraftData()) areas.push_back(area);
  return areas;
}

House* WorldManager::HouseAt(size_t index) const {
  if (index >= house.size() || !house[index]) return nullptr;
  return house[index]->gameObject().GetComponent<House>();
}

// ---- start-up

void WorldManager::SetArrayHouses() {
  std::vector<Area*> areas = Areas();
  house.assign(areas.size(), engine::Ref<engine::Transform>());
  size_t slot = 0;
  for (Area* area : areas) {
    if (!area) continue;
    area->DisableUnLockElement();
    House* areaHouse = area->GetHouse();
    // The slot moves on for each area, with or without a house, but not for a child that has no
    // Area. Children A, none, B therefore fill slots 0 and 1 and leave slot 2 empty.
    house[slot++] = areaHouse ? engine::Ref<engine::Transform>(&areaHouse->transform())
                              : engine::Ref<engine::Transform>();
  }
}

void WorldManager::InitializeHouse() {
  // A house beyond the end of the saved list is initialized with 0.
  for (size_t h = 0; h < house.size(); ++h)
    if (House* target = HouseAt(h))
      target->Initialize(h < worldData.houseHp.size() ? worldData.houseHp[h] : 0);
}

void WorldManager::InitializeStage() {
  for (Area* area : Areas())
    if (area) area->Initialize();
}

void WorldManager::Initialize() {
  std::vector<Chunk*> chunks = Chunks();
  for (size_t i = 0; i < chunks.size(); ++i)
    if (chunks[i]) chunks[i]->Initialize(i < worldData.chunkPrices.size() ? worldData.chunkPrices[i] : 0);
}

void WorldManager::InitializeCraft() {
  std::vector<Area*> crafts = AreasWithCraft();
  // Stops at the shorter of the two lists, so areas without a saved entry are not initialized
  // here.
  for (size_t k = 0; k < crafts.size() && k < worldData.craftTask.size(); ++k)
    crafts[k]->InitCraft(worldData.craftTask[k].InitialResource());
}

// Cells are counted in 64 bits: a far-off area (a rounded coordinate near the int limit) stays outside the
// grid instead of overflowing into it.
std::int64_t WorldManager::GridCellOf(float coordinate) const {
  // World zero maps to the middle cell: with gridScale 10 and gridSize 9, coordinate -20 becomes
  // -2 + 4 = 2. An even size is lopsided, as size 10 covers the rounded steps -5 to 4.
  return static_cast<std::int64_t>(engine::math::RoundToInt(coordinate / gridScale)) + gridSize / 2;
}

bool WorldManager::IsValidGridCell(std::int64_t x, std::int64_t z) const {
  return x >= 0 && x < gridSize && z >= 0 && z < gridSize;
}

// Throws at the first child that breaks a rule, whereas start-up passes over children without
// their component and only logs a warning for areas outside the grid.
void WorldManager::CheckAuthored() const {
  if (stage)
    for (engine::Transform* child : stage->children()) {
      if (!child->gameObject().GetComponent<Area>())
        throw engine::FieldError("stage: child " + child->gameObject().name + " carries no Area");
      engine::Vector3 position = child->position();
      std::int64_t x = GridCellOf(position.x);
      std::int64_t z = GridCellOf(position.z);
      if (!IsValidGridCell(x, z))
        throw engine::FieldError(
            "stage: the area " + child->gameObject().path() + " has transform.position " +
            engine::math::ToString(position) + ", which maps to cell (" + std::to_string(x) + ", " +
            std::to_string(z) + "), outside the " + std::to_string(gridSize) + " x " +
            std::to_string(gridSize) + " grid (cells 0 to " + std::to_string(gridSize - 1) + ")");
    }
  if (world)
    for (engine::Transform* child : world->children())
      if (!child->gameObject().GetComponent<Chunk>())
        throw engine::FieldError("world: child " + child->gameObject().name + " carries no Chunk");
}

void WorldManager::GridInitialize() {
  grid.assign(static_cast<size_t>(std::max(gridSize, 0)) * static_cast<size_t>(std::max(gridSize, 0)),
              engine::Ref<Area>());
  for (Area* area : Areas()) {
    if (!area) continue;
    engine::Vector3 position = area->transform().position();
    std::int64_t x = GridCellOf(position.x);
    std::int64_t z = GridCellOf(position.z);
    if (!IsValidGridCell(x, z)) {
      engine::Log::Warning("world: the area " + area->gameObject().path() + " at transform.position " +
                           engine::math::ToString(position) + " lies outside the " +
                           std::to_string(gridSize) + " x " + std::to_string(gridSize) +
                           " grid; it gets no walls and no neighbours");
      continue;
    }
    // Cells lie in rows by x: in a grid of 9, cell (2, 3) is at 2 * 9 + 3 = 21. If two areas round
    // to the same cell, the later one replaces the earlier.
    grid[static_cast<size_t>(x) * static_cast<size_t>(gridSize) + static_cast<size_t>(z)].Reset(area);
  }
}

Area* WorldManager::GetGridArea(int x, int z) const {
  // Returns null outside the grid, which lets callers ask for x - 1 or z + 1 at an edge without
  // checking first.
  if (!IsValidGridPosition(x, z) || grid.empty()) return nullptr;
  return grid[static_cast<size_t>(x) * gridSize + z].get();
}

bool WorldManager::IsUnlockedNeighbour(int x, int z) const {
  Area* area = GetGridArea(x, z);
  return area && area->IsUnlocked();
}

void WorldManager::UpdateChunkWalls() {
  for (int x = 0; x < gridSize; ++x)
    for (int z = 0; z < gridSize; ++z) {
      Area* area = GetGridArea(x, z);
      if (!area) continue;
      // Each open neighbour adds its own bit: 1 for +z, 2 for +x, 4 for -z and 8 for -x. Open land
      // at +z and -z gives 5, and a missing neighbour counts as closed.
      int configuration = 0;
      if (IsUnlockedNeighbour(x, z + 1)) configuration += 1;
      if (IsUnlockedNeighbour(x + 1, z)) configuration += 2;
      if (IsUnlockedNeighbour(x, z - 1)) configuration += 4;
      if (IsUnlockedNeighbour(x - 1, z)) configuration += 8;
      area->UpdateWalls(configuration);
    }
}

void WorldManager::UpdateGridRenderers() {
  for (int x = 0; x < gridSize; ++x)
    for (int z = 0; z < gridSize; ++z) {
      Area* area = GetGridArea(x, z);
      // Only locked areas that touch open land are displayed; this pass hides nothing.
      if (!area || area->IsUnlocked()) continue;
      if (IsUnlockedNeighbour(x, z + 1) || IsUnlockedNeighbour(x + 1, z) || IsUnlockedNeighbour(x, z - 1) ||
          IsUnlockedNeighbour(x - 1, z))
        area->DisplayElements();
    }
}

void WorldManager::DispalyChunk() {
  for (Chunk* chunk : Chunks())
    if (chunk) chunk->DisplayModel(level);
}

// ---- operations

void WorldManager::AddCoins(int amount) {
  // Saturating arithmetic stops at the integer limit instead of wrapping round to a negative
  // balance.
  coins = engine::SaturatingAdd(coins, amount);
  SaveWorld();
}

void WorldManager::UseCoins(int amount) {
  coins = engine::SaturatingSubtract(coins, amount);
  SaveWorld();
}

void WorldManager::AddExp(int value, bool isFlag) {
  // Updated and saved before the event goes out, so listeners already see the new total.
  exp = engine::SaturatingAdd(exp, value);
  SaveWorld();
  OnAddExp.Invoke(value, isFlag);
}

void WorldManager::LevelUp() {
  // Raised first because the steps below depend on it. Areas open before walls and clouds are
  // worked out from their neighbours, and the mesh is baked last so that it sees the final layout.
  level += 1;
  SaveWorld();
  for (Area* area : Areas())
    if (area) area->InitializeLevelUp();
  DispalyChunk();
  UpdateChunkWalls();
  UpdateGridRenderers();
  BakeMeshSurface();
}

// LevelUp's steps, in its order, on a record of activity instead of the scene: areas the new level
// opens and the chunks it shows, then the walls between open areas and the clouds beside open land.
engine::ActivityChanges WorldManager::ActivityAfterLevelUp() const {
  const std::int32_t next = level + 1;
  engine::ActivityChanges changes;
  auto set = [&changes](const engine::GameObject* object, bool active) {
    if (object) changes[object] = active;
  };
  // Areas the new level does not reach get no entry here. From level 3 an area with levelCap 4 is
  // recorded as open, one with 5 is not.
  for (const Area* area : Areas())
    if (area && next >= area->levelCap) {
      set(area->unlockedElements.get(), true);
      set(area->lockedElements.get(), false);
    }
  // Chunks are recorded either way, shown or hidden.
  for (const Chunk* chunk : Chunks())
    if (chunk) set(&chunk->gameObject(), next >= chunk->capLevel);
  AddGridActivityAt(next, changes);
  return changes;
}

// UpdateChunkWalls and UpdateGridRenderers as they would run at level `next`.
void WorldManager::AddGridActivityAt(std::int32_t next, engine::ActivityChanges& changes) const {
  auto set = [&changes](const engine::GameObject* object, bool active) {
    if (object) changes[object] = active;
  };
  // The scene is still at the old level, so an area also counts as open when the coming level
  // would open it.
  auto opensAt = [next](const Area* area) { return area->IsUnlocked() || next >= area->levelCap; };
  auto openNeighbour = [&](int x, int z) {
    const Area* area = GetGridArea(x, z);
    return area && opensAt(area);
  };
  for (int x = 0; x < gridSize; ++x)
    for (int z = 0; z < gridSize; ++z) {
      const Area* area = GetGridArea(x, z);
      if (!area) continue;
      // The order +z, +x, -z, -x must match the front, right, back, left order of the walls below,
      // since both are read with the same index.
      const bool open[4] = {openNeighbour(x, z + 1), openNeighbour(x + 1, z), openNeighbour(x, z - 1),
                            openNeighbour(x - 1, z)};
      if (const AreaWalls* walls = area->areaWalls.get()) {
        const engine::GameObject* sides[4] = {walls->frontWall.get(), walls->rightWall.get(),
                                              walls->backWall.get(), walls->leftWall.get()};
        for (int side = 0; side < 4; ++side) set(sides[side], !open[side]);
      }
      // Only showing is recorded, because UpdateGridRenderers does not hide clouds either.
      if (!opensAt(area) && (open[0] || open[1] || open[2] || open[3])) set(area->lockedElements.get(), true);
    }
}

void WorldManager::LateUpdate() {
  if (navMeshSurface) bakeAhead_.Update(*this, *navMeshSurface, engine::Time::time());
}

std::int32_t WorldManager::GetCurrentLevelMaxExpSO() const {
  return expTableSo ? expTableSo->MaxExpOfLevel(level) : 0;
}

int WorldManager::GetExpListCount() const {
  return expTableSo ? expTableSo->RowCount() : 0;
}

void WorldManager::PlayParticleAngry(engine::Transform* place, int amount) {
  if (!OnDisplayedAngry.empty()) OnDisplayedAngry.Invoke(place, amount);
}

void WorldManager::BakeMeshSurface() {
  // Counts each request, even when there is no surface to build.
  ++meshBakes_;
  if (navMeshSurface) navMeshSurface->BuildNavMesh();
}

void WorldManager::StageUnlockedCallback() {
  UpdateGridRenderers();
  SaveWorld();
}

void WorldManager::TrySaveGame() {
  if (!shouldSave) return;
  // Cleared before saving, since clearing it afterwards would wipe out the new request that a
  // failed write makes.
  shouldSave = false;
  SaveWorld();  // asks again when the write fails
}

void WorldManager::ReleaseMemory() {
  engine::Resources::UnloadUnusedAssets();
  engine::AudioClipLibrary::UnloadUnused();
}

void WorldManager::UpdateCoinContainers() {
  // Objects with the tag but no text component are passed over.
  for (engine::GameObject* object : gameObject().scene().FindGameObjectsWithTag("CoinAmount"))
    if (auto* text = object->GetComponent<engine::UIText>()) text->SetText(std::to_string(coins));
}

// The checks on gridSize and gridScale give the grid at least one cell and keep GridCellOf from
// dividing by zero.
VILLAGE_COMPONENT(WorldManager, fields) {
  fields.Field("world", &WorldManager::world)
      .Field("stage", &WorldManager::stage)
      .Field("gridSize", &WorldManager::gridSize,
             engine::fieldchecks::IntBetween(1, WorldManager::kMaxGridSize))
      .Field("gridScale", &WorldManager::gridScale, engine::fieldchecks::Positive())
      .Field("navMeshSurface", &WorldManager::navMeshSurface)
      .Field("expTableSo", &WorldManager::expTableSo);
}
