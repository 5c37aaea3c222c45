// The world record side of the world manager: creating, loading, repairing, applying and saving it.
#include <algorithm>
#include <string>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/save_recovery.h"
#include "world/area.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/world_data_file.h"
#include "world/world_manager.h"

namespace {

// "a; b; c and 2 more problems"
std::string Summary(const std::vector<std::string>& problems) {
  // At most three problems are spelled out, which keeps the message short however damaged the
  // record is.
  std::string text;
  size_t shown = std::min<size_t>(problems.size(), 3);
  for (size_t i = 0; i < shown; ++i) text += (i ? "; " : "") + problems[i];
  if (problems.size() > shown) text += " and " + std::to_string(problems.size() - shown) + " more problems";
  return text;
}

// Counters beyond this are not a game anyone played; they are clamped at load.
constexpr std::int32_t kMaxStoredCount = 1'000'000'000;

// Clamps `value` into [low, high], noting the field, the value and the bound when it was outside.
void ClampField(const std::string& field, std::int32_t& value, std::int32_t low, std::int32_t high,
                const std::string& highName, std::vector<std::string>& problems) {
  if (value < low) {
    problems.push_back(field + " " + std::to_string(value) + " is below " + std::to_string(low));
    value = low;
  } else if (value > high) {
    problems.push_back(field + " " + std::to_string(value) + " is above " + highName + " " +
                       std::to_string(high));
    value = high;
  }
}

// An index at or past the end appends a single element whatever its value, so callers must walk
// the indices upwards from 0 for the value to land at its own index.
template <class T>
void SetOrAppend(std::vector<T>& list, size_t index, const T& value) {
  if (index < list.size())
    list[index] = value;
  else
    list.push_back(value);
}

}  // namespace

// A missing file is an ordinary first start and leads straight to a new record. A file that cannot
// be read is set aside before CreateWorld() writes to the same path; for text that does not parse,
// ReadWorld() does that itself and returns false.
void WorldManager::LoadWorld() {
  engine::SafeFile::Read read = engine::SafeFile::ReadRegular(dataPath, engine::SafeFile::kMaxSaveBytes);
  if (read.missing) {
    CreateWorld();
    return;
  }
  if (!read.text) {
    engine::SaveRecovery::KeepAside(
        dataPath, "cannot read the world record (it " + read.problem + "); starting from the scene");
    CreateWorld();
    return;
  }
  if (!ReadWorld(*read.text)) CreateWorld();
}

// Builds the record from the authored values, so `house` must be filled before this runs. A null
// chunk or house still gets an entry of 0, because entries are matched to the scene by position.
void WorldManager::CreateWorld() {
  worldData = WorldData();
  for (Chunk* chunk : Chunks()) worldData.chunkPrices.push_back(chunk ? chunk->GetInitialPrice() : 0);
  for (size_t h = 0; h < house.size(); ++h) {
    House* target = HouseAt(h);
    worldData.houseHp.push_back(target ? target->GetInitialHp() : 0);
  }
  worldData.level = 1;
  worldData.exp = 0;
  // SaveWorld() copies this member over the record, so leaving it at its initial 0 would replace
  // the 1 set above at the next save.
  level = 1;
  LoadCraftData(worldData);
  WorldDataFile::Save(dataPath, worldData);
}

// Returns false only when the text does not parse, leaving worldData untouched. Otherwise single
// bad values are replaced, the craft steps are handed to the areas, and the file is rewritten if a
// problem was noted.
bool WorldManager::ReadWorld(const std::string& text) {
  WorldDataFile::ReadResult result = WorldDataFile::Read(text);
  if (!result.parsed) {
    engine::SaveRecovery::KeepAside(
        dataPath, "the world record is " + Summary(result.problems) + "; starting from the scene");
    return false;
  }
  std::vector<std::string> problems = std::move(result.problems);
  // Only the data is moved out; the validity flags stay in `result` and are still needed below.
  worldData = std::move(result.data);

  // Values that could not be read start from the scene.
  std::vector<Chunk*> chunks = Chunks();
  // An unreadable price past the last chunk has no authored value to fall back on and becomes 0.
  for (size_t i = 0; i < result.chunkPriceValid.size(); ++i)
    if (!result.chunkPriceValid[i])
      worldData.chunkPrices[i] = i < chunks.size() && chunks[i] ? chunks[i]->GetInitialPrice() : 0;
  for (size_t h = 0; h < result.houseHpValid.size(); ++h)
    if (!result.houseHpValid[h]) worldData.houseHp[h] = HouseAt(h) ? HouseAt(h)->GetInitialHp() : 0;
  // A readable level 0 is noted here and raised to 1, so ClampLoadedValues() does not report it a
  // second time.
  if (result.levelValid && worldData.level < 1)
    problems.push_back("level " + std::to_string(worldData.level) + " is below 1");
  if (!result.levelValid || worldData.level < 1) worldData.level = 1;
  if (!result.expValid) worldData.exp = 0;
  // Must run before level and exp are copied into the members, which would otherwise keep the
  // unclamped numbers.
  ClampLoadedValues(problems);

  level = worldData.level;
  exp = worldData.exp;
  std::vector<Area*> crafts = AreasWithCraft();
  for (size_t k = 0; k < worldData.craftTask.size() && k < crafts.size(); ++k) {
    const CraftTask::CraftData& entry = worldData.craftTask[k];
    // A step equal to StepCount() is accepted: a task with 3 steps takes 0 to 3, and at 3 no step
    // is left to pay for.
    bool stepFits = entry.CurrentStep() >= 0 && crafts[k]->craftTask &&
                    entry.CurrentStep() <= crafts[k]->craftTask->StepCount();
    if (result.craftTaskValid[k] && !stepFits)
      problems.push_back("craftTask[" + std::to_string(k) + "] has step " +
                         std::to_string(entry.CurrentStep()) + " outside the task's steps");
    if (!result.craftTaskValid[k] || !stepFits) {
      auto [price, step] = crafts[k]->LoadCraftData();
      worldData.craftTask[k] = CraftTask::CraftData(price, step);
    } else {
      ClampCraftPrice(k, worldData.craftTask[k], *crafts[k]->craftTask, problems);
    }
  }
  // Fills the list before SetCraftData() hands it out, so areas the record did not cover get their
  // entry too. This logs a warning but adds no problem, so it does not cause a rewrite by itself.
  RepairCraftList();
  SetCraftData();
  // The size checks are preconditions of both helpers, which subtract unsigned sizes and would
  // wrap around if the record held more entries than the scene.
  if (worldData.chunkPrices.size() < chunks.size()) UpdateData();
  if (worldData.houseHp.size() < house.size()) UpdateHouseData();

  if (!problems.empty()) {
    // The old file has to be set aside first, since the save below writes to the same path.
    engine::SaveRecovery::KeepAside(dataPath, Summary(problems) + "; those values start from the scene");
    WorldDataFile::Save(dataPath, worldData);
  }
  return true;
}

// Loaded values outside what the scene allows are clamped with a problem each: prices to 0 ..
// the authored price, hit points to 0 .. the authored hit points, level to 1 .. one past the table,
// experience to 0 .. kMaxStoredCount. Craft prices are checked against their step once steps fit.
void WorldManager::ClampLoadedValues(std::vector<std::string>& problems) {
  std::vector<Chunk*> chunks = Chunks();
  for (size_t i = 0; i < worldData.chunkPrices.size(); ++i) {
    // The max keeps the upper bound from dropping under the lower bound 0 when an authored price
    // is negative. Entries without a chunk are held only to the general limit.
    std::int32_t high =
        i < chunks.size() && chunks[i] ? std::max(0, chunks[i]->GetInitialPrice()) : kMaxStoredCount;
    ClampField("chunkPrices[" + std::to_string(i) + "]", worldData.chunkPrices[i], 0, high,
               "the chunk's price", problems);
  }
  for (size_t h = 0; h < worldData.houseHp.size(); ++h) {
    House* target = HouseAt(h);
    std::int32_t high = target ? std::max(0, target->GetInitialHp()) : kMaxStoredCount;
    ClampField("houseHp[" + std::to_string(h) + "]", worldData.houseHp[h], 0, high, "the house's hit points",
               problems);
  }
  // With 10 rows the highest level kept is 11. A missing or empty table must not set the bound, as
  // 0 rows would force every record down to level 1.
  std::int32_t topLevel =
      expTableSo && expTableSo->RowCount() > 0 ? expTableSo->RowCount() + 1 : kMaxStoredCount;
  ClampField("level", worldData.level, 1, topLevel, "the last level", problems);
  ClampField("exp", worldData.exp, 0, kMaxStoredCount, "the limit", problems);
}

// Needs a step between 0 and StepCount(), which ReadWorld() has checked, because the step indexes
// the task's list. Past the last step the bound is 0: with 3 steps, an entry of price 50 at step 3
// ends with price 0.
void WorldManager::ClampCraftPrice(size_t k, CraftTask::CraftData& entry, const CraftTask& task,
                                   std::vector<std::string>& problems) {
  const int step = entry.CurrentStep();
  std::int32_t high =
      step < task.StepCount() ? std::max(0, task.steps[static_cast<size_t>(step)].InitialResource()) : 0;
  std::int32_t price = entry.InitialResource();
  ClampField("craftTask[" + std::to_string(k) + "].initialResource", price, 0, high, "the step's price",
             problems);
  // The clamp worked on a copy of the price, so the entry is rebuilt to take the result.
  entry = CraftTask::CraftData(price, step);
}

// Existing entries keep their positions and only the tail is added: 2 entries for 5 tasks gain
// those of tasks 2, 3 and 4. A longer list is left as it is.
void WorldManager::RepairCraftList() {
  std::vector<Area*> crafts = AreasWithCraft();
  if (worldData.craftTask.size() >= crafts.size()) return;
  engine::Log::Warning(dataPath + ": the craft list holds " + std::to_string(worldData.craftTask.size()) +
                       " entries for " + std::to_string(crafts.size()) +
                       " craft tasks; the missing ones start from the scene");
  for (size_t k = worldData.craftTask.size(); k < crafts.size(); ++k) {
    auto [price, step] = crafts[k]->LoadCraftData();
    worldData.craftTask.emplace_back(price, step);
  }
}

// Appends authored prices for the chunks at the end. With 10 chunks and 7 prices, n runs 3, 2, 1
// and reaches chunks 7, 8 and 9.
void WorldManager::UpdateData() {
  std::vector<Chunk*> chunks = Chunks();
  size_t missing = chunks.size() - worldData.chunkPrices.size();
  for (size_t n = missing; n >= 1; --n) {
    Chunk* chunk = chunks[chunks.size() - n];
    worldData.chunkPrices.push_back(chunk ? chunk->GetInitialPrice() : 0);
  }
}

// Works like UpdateData(), so new houses must come after the old ones for saved hit points to stay
// with their house.
void WorldManager::UpdateHouseData() {
  size_t missing = house.size() - worldData.houseHp.size();
  for (size_t n = missing; n >= 1; --n) {
    House* target = HouseAt(house.size() - n);
    worldData.houseHp.push_back(target ? target->GetInitialHp() : 0);
  }
}

// Craft entries belong to the areas that have a craft task, in area order.
void WorldManager::SetCraftData() {
  // Mind the argument order: the area takes step then price, while its LoadCraftData() returns
  // price then step.
  std::vector<Area*> crafts = AreasWithCraft();
  for (size_t k = 0; k < crafts.size() && k < worldData.craftTask.size(); ++k)
    crafts[k]->SetCraftData(worldData.craftTask[k].CurrentStep(), worldData.craftTask[k].InitialResource());
}

// Appends without clearing, so the craft list must be empty on entry, as it is in the fresh record
// from CreateWorld().
void WorldManager::LoadCraftData(WorldData& data) {
  for (Area* area : AreasWithCraft()) {
    auto [price, step] = area->LoadCraftData();
    data.craftTask.emplace_back(price, step);
  }
}

// Refreshes the record from the live scene and counters, then writes it. The bool reports whether
// the write worked.
bool WorldManager::SaveWorld() {
  std::vector<Chunk*> chunks = Chunks();
  // A price count that differs from the chunk count drops the whole record, and the loops below
  // rebuild its lists from index 0.
  if (worldData.chunkPrices.size() != chunks.size()) worldData = WorldData();
  for (size_t i = 0; i < chunks.size(); ++i)
    SetOrAppend(worldData.chunkPrices, i, chunks[i] ? chunks[i]->GetCurrentPrice() : 0);
  std::vector<Area*> crafts = AreasWithCraft();
  for (size_t k = 0; k < crafts.size(); ++k)
    SetOrAppend(worldData.craftTask, k,
                CraftTask::CraftData(crafts[k]->GetCraftCurrentResource(), crafts[k]->GetCraftCurrentStep()));
  SaveHouseCurrentHp(worldData);
  worldData.coin = coins;
  worldData.level = level;
  worldData.exp = exp;
  const bool saved = WorldDataFile::Save(dataPath, worldData);
  // A failed write leaves a request for another attempt. Success does not clear the flag here.
  if (!saved) shouldSave = true;
  return saved;
}

// A null house keeps the hit points already stored for it. It gets a 0 only when its slot does not
// exist yet, so that the houses after it are still appended at their own index.
void WorldManager::SaveHouseCurrentHp(WorldData& data) {
  for (size_t h = 0; h < house.size(); ++h) {
    House* target = HouseAt(h);
    if (target)
      SetOrAppend(data.houseHp, h, target->GetCurrentHp());
    else if (h >= data.houseHp.size())
      data.houseHp.push_back(0);
  }
}
