#pragma once
// One tile of a crop field. Every harvested tile announces one unit of its crop's kind through
// OnCropHarvested, which the inventory counts.
#include "platform/core/multicast.h"
#include "platform/scene/component.h"
#include "resources/crop_type.h"

class CropTile : public engine::Component {
 public:
  static engine::Multicast<CropType> OnCropHarvested;
};
