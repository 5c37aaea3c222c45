#include "resources/crop_tile.h"

#include "platform/scene/registry.h"

engine::Multicast<CropType> CropTile::OnCropHarvested;

VILLAGE_COMPONENT(CropTile, fields) {}
