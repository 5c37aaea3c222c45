#pragma once
// The table of level templates: a packaged data asset (an object carrying this component, found under
// "LevelTables/") that lists the packaged-resource paths of the level templates in play order. Not to be
// confused with the experience table's row type ::LevelTable.
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

class Level;

namespace engine {
class Transform;
}

namespace APP::Scripts::Common {

class LevelTable : public engine::Component {
 public:
  struct LevelMetaData {
    std::string loadPath;  // packaged-resource path of a level template
    std::string guid;      // identifier of the template; kept for the editor, read by nothing

    static void Describe(engine::RecordFields<LevelMetaData>& fields);
  };

  static constexpr const char* kFolder = "LevelTables/";
  static constexpr const char* kMissingSuffix = "が存在しません";

  std::vector<LevelMetaData> _levelMetaDataList;

  // The table packaged as "LevelTables/" + tableName, or null (with a warning) when there is none.
  static LevelTable* Load(const std::string& tableName);

  int GetMaxStageCount() const { return static_cast<int>(_levelMetaDataList.size()); }
  // levelIndex modulo the number of entries, and levelIndex divided by it, both by signed integer
  // division (a negative index gives a negative remainder). An empty table answers 0 to both.
  int GetActualLevelIndex(int levelIndex) const;
  int GetLoopCount(int levelIndex) const;

  // The level template of entry (levelIndex modulo the number of entries), or null when the file or its
  // Level is missing; that is logged as a warning unless `warnWhenMissing` is false (for callers that
  // retry every frame and limit their own warnings). A negative index counts from the end of the table.
  Level* LoadPrefab(int levelIndex, bool warnWhenMissing = true) const;
  // A copy of LoadPrefab(levelIndex) as a child of parentTransform (placed by its local coordinates, at
  // the scene's root when parentTransform is null), or null when there is no template.
  Level* Instantiate(int levelIndex, engine::Transform* parentTransform) const;

 private:
  int EntryOf(int levelIndex) const;
};

}  // namespace APP::Scripts::Common
