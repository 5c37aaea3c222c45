#pragma once
// A patch of crop tiles. Its entry points take world positions where seeds or water landed, or a
// harvesting sphere; it counts the steps of its tiles and announces when every tile was sown, watered
// and harvested. Three inspector operations apply one step to every tile at once.
#include <string>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/scene/component.h"
#include "resources/crop_data.h"
#include "resources/crop_tile.h"
#include "resources/tile_field_state.h"

class CropField : public engine::Component {
 public:
  engine::Ref<CropData> cropData;
  engine::Ref<engine::Transform> tilesParent;

  std::vector<engine::Ref<CropTile>> cropTiles;
  std::int32_t tilesSown = 0;
  std::int32_t tilesWatered = 0;
  std::int32_t tilesHarvested = 0;
  TileFieldState state = TileFieldState::Empty;

  static engine::Multicast<CropField*> OnFullySown;
  static engine::Multicast<CropField*> OnFullyWaterd;
  static engine::Multicast<CropField*> OnFullyHarvest;

  // Farther than this, a landing point has no nearest tile.
  static constexpr float kNoTileDistance = 5000;

  void Start() override;

  void SeedCollidedCallback(const std::vector<engine::Vector3>& positions);
  void WaterCollidedCallback(const std::vector<engine::Vector3>& positions);
  // Harvests, per position, the nearest tile if it is watered (ripe).
  void HarvestCollidedCallback(const std::vector<engine::Vector3>& positions);
  // Harvests every sown or watered tile strictly within the sphere's local scale x of its position.
  void Harvest(const engine::Transform& sphere);

  void InstantlySowTiles();
  void InstantlyWaterTiles();
  void InstantharvestTiles();

  bool IsEmpty() const { return state == TileFieldState::Empty; }
  bool IsSown() const { return state == TileFieldState::Sown; }
  bool IsWatered() const { return state == TileFieldState::Watered; }
  std::string GetState() const;

  // The first tile strictly nearest to `position`, or null when every tile is 5000 units or farther.
  CropTile* NearestTile(const engine::Vector3& position) const;

 private:
  void SowStep(CropTile& tile);
  void WaterStep(CropTile& tile);
  void HarvestStep(CropTile& tile);
  int tileCount() const { return static_cast<int>(cropTiles.size()); }
};
