/*
 * Finds level templates by a running level index that may go past the end of the table. Load
 * fetches the table asset, LoadPrefab wraps the index to an entry and loads its template, and
 * Instantiate copies that template into the current scene. A failed step gives null, which callers
 * must check.
 */
#include "shell/common_level_table.h"

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "shell/level.h"

namespace APP::Scripts::Common {

using LevelMetaData = LevelTable::LevelMetaData;

void LevelMetaData::Describe(engine::RecordFields<LevelMetaData>& fields) {
  fields.Field("loadPath", &LevelMetaData::loadPath).Field("guid", &LevelMetaData::guid);
}

VILLAGE_COMPONENT_NAMED(LevelTable, "APP.Scripts.Common.LevelTable", fields) {
  fields.Field("_levelMetaDataList", &LevelTable::_levelMetaDataList);
}

LevelTable* LevelTable::Load(const std::string& tableName) {
  const std::string path = std::string(kFolder) + tableName;
  engine::GameObject* asset = engine::Resources::Load(path);
  if (!asset) {
    engine::Log::Warning(path + kMissingSuffix);
    return nullptr;
  }
  auto* table = asset->GetComponent<LevelTable>();
  if (!table) engine::Log::Warning(path + ": the file holds no APP.Scripts.Common.LevelTable");
  return table;
}

// With 5 entries, index 7 gives entry 2 here and loop 1 from GetLoopCount; index -1 gives -1 and
// loop 0. The test for 0 prevents a division by zero.
int LevelTable::GetActualLevelIndex(int levelIndex) const {
  const int count = GetMaxStageCount();
  return count == 0 ? 0 : levelIndex % count;
}

int LevelTable::GetLoopCount(int levelIndex) const {
  const int count = GetMaxStageCount();
  return count == 0 ? 0 : levelIndex / count;
}

// Lifts a negative remainder into the table's range: with 5 entries, -1 becomes 4 and -5 becomes
// 0. The table must not be empty, or the result 0 would point at no entry.
int LevelTable::EntryOf(int levelIndex) const {
  const int remainder = GetActualLevelIndex(levelIndex);
  return remainder < 0 ? remainder + GetMaxStageCount() : remainder;
}

Level* LevelTable::LoadPrefab(int levelIndex, bool warnWhenMissing) const {
  // Must stay ahead of the lookup below, which indexes the list without a bounds check.
  if (_levelMetaDataList.empty()) {
    if (warnWhenMissing) engine::Log::Warning(gameObject().path() + ": the level table has no entries");
    return nullptr;
  }
  const std::string& loadPath = _levelMetaDataList[static_cast<size_t>(EntryOf(levelIndex))].loadPath;
  // An empty path counts as a missing template and never reaches the resource loader.
  engine::GameObject* asset = loadPath.empty() ? nullptr : engine::Resources::Load(loadPath);
  Level* level = asset ? asset->GetComponent<Level>() : nullptr;
  if (!level && warnWhenMissing) {
    // Tells two failures apart: the asset loaded but carries no Level, or there is no asset at the
    // path.
    engine::Log::Warning(asset ? loadPath + ": the template has no Level" : loadPath + kMissingSuffix);
  }
  return level;
}

Level* LevelTable::Instantiate(int levelIndex, engine::Transform* parentTransform) const {
  Level* prefab = LoadPrefab(levelIndex);
  if (!prefab) return nullptr;
  engine::GameObject& copy =
      engine::Engine::Current().scene().Instantiate(prefab->gameObject(), parentTransform);
  // Returns the Level on the copy, so that what the caller changes is not the shared template.
  return copy.GetComponent<Level>();
}

}  // namespace APP::Scripts::Common
