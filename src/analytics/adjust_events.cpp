/*
 * Looks up what a purchase milestone is called and which key holds its token. One fixed table
 * joins each chunk value to its code name, its author-facing name and a pointer to an AdKeys
 * method, and the chunk lookups search it through FindRow. Stage names come from a separate array
 * indexed by the stage's value. Values without an entry give none or null instead of an error.
 */
#include "analytics/adjust_events.h"

#include <array>

namespace Tovax::HyperCasual {
namespace {

struct ChunkRow {
  AdjustEventChunk value;
  const char* name;
  const char* inspectorName;
  // Names the key instead of holding its value, so the table needs no key set; the caller applies
  // it to the one it holds.
  TokenProperty token;
};

// Animal tokens are numbered in the order of the animal entries here, not by animal kind.
const std::array<ChunkRow, 10>& ChunkTable() {
  // A token number cannot be computed from the enum value: GetStage2Racoon1 is 5 and uses
  // AdjustChunkAnimal5, but GetStage3Racoon1 is 7 and uses AdjustChunkAnimal6.
  static const std::array<ChunkRow, 10> table{{
      {AdjustEventChunk::GetStage1Racoon1, "GetStage1Racoon1", "ステージ1のアライグマ1頭目",
       &AdKeys::AdjustChunkAnimal1},
      {AdjustEventChunk::GetStage1Racoon2, "GetStage1Racoon2", "ステージ1のアライグマ2頭目",
       &AdKeys::AdjustChunkAnimal2},
      {AdjustEventChunk::GetStage1Cabbage, "GetStage1Cabbage", "ステージ1の畑", &AdKeys::GetStage1Cabbage},
      {AdjustEventChunk::GetStage2Horse1, "GetStage2Horse1", "ステージ2のウマ1頭目",
       &AdKeys::AdjustChunkAnimal3},
      {AdjustEventChunk::GetStage2Horse2, "GetStage2Horse2", "ステージ2のウマ2頭目",
       &AdKeys::AdjustChunkAnimal4},
      {AdjustEventChunk::GetStage2Racoon1, "GetStage2Racoon1", "ステージ2のアライグマ1頭目",
       &AdKeys::AdjustChunkAnimal5},
      {AdjustEventChunk::GetStage2Carrot, "GetStage2Carrot", "ステージ2の畑", &AdKeys::GetStage2Carrot},
      {AdjustEventChunk::GetStage3Racoon1, "GetStage3Racoon1", "ステージ3のアライグマ1頭目",
       &AdKeys::AdjustChunkAnimal6},
      {AdjustEventChunk::GetStage3Carrot, "GetStage3Carrot", "ステージ3の畑", &AdKeys::GetStage3Carrot},
      {AdjustEventChunk::Bear, "Bear", "熊さん", &AdKeys::Bear},
  }};
  return table;
}

const ChunkRow* FindRow(AdjustEventChunk value) {
  for (const ChunkRow& row : ChunkTable())
    if (row.value == value) return &row;
  return nullptr;
}

}  // namespace

std::optional<std::string> EnumName(AdjustEventChunk value) {
  // Undefined has no table row, so its name has to be answered before the search.
  if (value == AdjustEventChunk::Undefined) return "Undefined";
  const ChunkRow* row = FindRow(value);
  return row ? std::optional<std::string>(row->name) : std::nullopt;
}

std::optional<std::string> InspectorName(AdjustEventChunk value) {
  const ChunkRow* row = FindRow(value);
  return row ? std::optional<std::string>(row->inspectorName) : std::nullopt;
}

std::optional<std::string> InspectorName(AdjustEventStage value) {
  static const char* const names[] = {"ステージ1クリア", "ステージ2クリア", "ステージ3クリア",
                                      "ステージ4クリア", "ステージ5クリア", "ステージ6クリア"};
  int index = static_cast<int>(value);
  // Turns away Undefined (-1) and values past ClearStage6 (5), so the array is read only at 0 to
  // 5.
  if (index < 0 || index > 5) return std::nullopt;
  return names[index];
}

TokenProperty ChunkTokenProperty(AdjustEventChunk value) {
  const ChunkRow* row = FindRow(value);
  return row ? row->token : nullptr;
}

}  // namespace Tovax::HyperCasual
