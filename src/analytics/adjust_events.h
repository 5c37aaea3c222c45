#pragma once
// The purchase and stage milestones that land chunks and houses report, with the names the scene's
// author sees for them.
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/ad_keys.h"

namespace Tovax::HyperCasual {

enum class AdjustEventChunk : std::int32_t {
  Undefined = -1,
  GetStage1Racoon1 = 0,
  GetStage1Racoon2 = 1,
  GetStage1Cabbage = 2,
  GetStage2Horse1 = 3,
  GetStage2Horse2 = 4,
  GetStage2Racoon1 = 5,
  GetStage2Carrot = 6,
  GetStage3Racoon1 = 7,
  GetStage3Carrot = 8,
  Bear = 9,
};

enum class AdjustEventStage : std::int32_t {
  Undefined = -1,
  ClearStage1 = 0,
  ClearStage2 = 1,
  ClearStage3 = 2,
  ClearStage4 = 3,
  ClearStage5 = 4,
  ClearStage6 = 5,
};

// The enumeration's own name ("GetStage2Horse1"), or none for a value outside it.
std::optional<std::string> EnumName(AdjustEventChunk value);
// The name shown to the scene's author ("ステージ2のウマ1頭目"); none for Undefined and unknown values.
std::optional<std::string> InspectorName(AdjustEventChunk value);
std::optional<std::string> InspectorName(AdjustEventStage value);
// The key of the purchase milestone's token; null for Undefined and values outside the table.
using TokenProperty = Token (Tovax::AdKeys::*)() const;
TokenProperty ChunkTokenProperty(AdjustEventChunk value);

}  // namespace Tovax::HyperCasual
