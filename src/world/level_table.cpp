/*
 * Looks up the experience total that completes a level and binds the table's fields to their
 * names.
 */
#include "world/level_table.h"

#include <algorithm>

#include "platform/scene/registry.h"

void LevelTable::Describe(engine::RecordFields<LevelTable>& fields) {
  fields.Field("level", &LevelTable::level)
      .Field("minExp", &LevelTable::minExp)
      .Field("maxExp", &LevelTable::maxExp);
}

std::int32_t LevelTableSO::MaxExpOfLevel(int level) const {
  // Must come first: with no rows the clamp's upper bound would be -1, below its lower bound.
  if (expTablesList.empty()) return 0;
  int row = std::clamp(level - 1, 0, RowCount() - 1);
  return expTablesList[static_cast<size_t>(row)].maxExp;
}

VILLAGE_COMPONENT(LevelTableSO, fields) {
  fields.Field("expTablesList", &LevelTableSO::expTablesList);
}
