#pragma once
// The experience table: one row per level. Row i (from 0) belongs to level i + 1; its maxExp is the
// running experience total at which that level is complete. The level never rises above
// (number of rows - 1), so the last row only marks the table's end.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

class LevelTable {
 public:
  std::int32_t level = 0;   // documentation only
  std::int32_t minExp = 0;  // documentation only
  std::int32_t maxExp = 0;

  static void Describe(engine::RecordFields<LevelTable>& fields);
};

// The table as a packaged data asset ("tables/ExpTableSO.json": an object carrying this component).
class LevelTableSO : public engine::Component {
 public:
  std::vector<LevelTable> expTablesList;

  int RowCount() const { return static_cast<int>(expTablesList.size()); }
  // maxExp of the row of `level` (row level - 1). Outside the table: the nearest row's value, or 0 for
  // an empty table, so that a damaged save's level cannot read past the list.
  std::int32_t MaxExpOfLevel(int level) const;
};
