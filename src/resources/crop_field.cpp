/*
 * Drives a patch of tiles through sowing, watering and harvesting. Start gathers the CropTile
 * children of tilesParent; the collision callbacks map each landing point to its nearest tile,
 * check the tile's phase and pass it to SowStep, WaterStep or HarvestStep. These steps move the
 * field's counters, and when a counter reaches the number of tiles they change the field's state
 * and raise the matching static event with this field as its argument.
 */
#include "resources/crop_field.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

engine::Multicast<CropField*> CropField::OnFullySown;
engine::Multicast<CropField*> CropField::OnFullyWaterd;
engine::Multicast<CropField*> CropField::OnFullyHarvest;

VILLAGE_COMPONENT(CropField, fields) {
  fields.Field("cropData", &CropField::cropData).Field("tilesParent", &CropField::tilesParent);
}

void CropField::Start() {
  state = TileFieldState::Empty;
  cropTiles.clear();
  engine::Transform* parent = tilesParent.get();
  if (!parent) {
    engine::Log::Error("CropField on " + gameObject().path() + ": tilesParent is not set");
    return;
  }
  for (engine::Transform* child : parent->children()) {
    CropTile* tile = child->gameObject().GetComponent<CropTile>();
    if (!tile) {
      engine::Log::Error("CropField on " + gameObject().path() + ": " + child->gameObject().path() +
                         " has no CropTile");
      continue;
    }
    // Child order becomes the tile order, which CropFieldPlanter relies on for its per-tile
    // timers. Skipped children leave no gap, so tileCount() covers real tiles only.
    cropTiles.emplace_back(tile);
  }
}

CropTile* CropField::NearestTile(const engine::Vector3& position) const {
  float best = kNoTileDistance;
  CropTile* nearest = nullptr;
  for (const auto& entry : cropTiles) {
    CropTile* tile = entry.get();
    if (!tile) continue;
    const float distance = engine::math::Distance(tile->transform().position(), position);
    if (distance < best) {
      best = distance;
      nearest = tile;
    }
  }
  return nearest;
}

void CropField::SeedCollidedCallback(const std::vector<engine::Vector3>& positions) {
  for (const engine::Vector3& position : positions) {
    CropTile* tile = NearestTile(position);
    // The phase is tested anew for each position, so two seeds landing by the same tile sow and
    // count it once: the second finds it no longer empty.
    if (!tile || !tile->IsEmpty()) continue;
    SowStep(*tile);
    engine::Log::Info("sowed " + tile->gameObject().name);
  }
}

void CropField::WaterCollidedCallback(const std::vector<engine::Vector3>& positions) {
  for (const engine::Vector3& position : positions)
    if (CropTile* tile = NearestTile(position); tile && tile->IsSown()) WaterStep(*tile);
}

void CropField::HarvestCollidedCallback(const std::vector<engine::Vector3>& positions) {
  for (const engine::Vector3& position : positions)
    if (CropTile* tile = NearestTile(position); tile && tile->IsWatered()) HarvestStep(*tile);
}

void CropField::Harvest(const engine::Transform& sphere) {
  // The scale serves as the radius as it stands, not halved: a scale of 3 reaches tiles less than
  // 3 units away.
  const float radius = sphere.localScale().x;
  const engine::Vector3 centre = sphere.position();
  // Walks a copy of the list, because HarvestStep runs event listeners, and one that changed
  // cropTiles would invalidate the loop.
  for (const auto& entry : std::vector<engine::Ref<CropTile>>(cropTiles)) {
    CropTile* tile = entry.get();
    if (!tile || tile->IsEmpty()) continue;
    if (engine::math::Distance(tile->transform().position(), centre) < radius) HarvestStep(*tile);
  }
}

void CropField::InstantlySowTiles() {
  // Unlike SeedCollidedCallback, this does not ask for an empty tile: each live tile takes the
  // step and is counted.
  for (const auto& entry : std::vector<engine::Ref<CropTile>>(cropTiles))
    if (CropTile* tile = entry.get()) SowStep(*tile);
}

void CropField::InstantlyWaterTiles() {
  for (const auto& entry : std::vector<engine::Ref<CropTile>>(cropTiles))
    if (CropTile* tile = entry.get()) WaterStep(*tile);
}

void CropField::InstantharvestTiles() {
  for (const auto& entry : std::vector<engine::Ref<CropTile>>(cropTiles))
    if (CropTile* tile = entry.get()) HarvestStep(*tile);
}

std::string CropField::GetState() const {
  switch (state) {
    case TileFieldState::Empty:
      return "Empty";
    case TileFieldState::Sown:
      return "Sown";
    case TileFieldState::Watered:
      return "Watered";
  }
  return std::to_string(static_cast<std::int32_t>(state));
}

void CropField::SowStep(CropTile& tile) {
  tile.Sow(cropData.get());
  // Equality makes the event fire on the call where the numbers meet, with nine tiles the ninth.
  // The state is set first so that listeners already see the field as sown.
  if (++tilesSown == tileCount()) {
    state = TileFieldState::Sown;
    OnFullySown.Invoke(this);
  }
}

void CropField::WaterStep(CropTile& tile) {
  tile.Water();
  if (++tilesWatered == tileCount()) {
    state = TileFieldState::Watered;
    OnFullyWaterd.Invoke(this);
  }
}

void CropField::HarvestStep(CropTile& tile) {
  tile.Harvest();
  if (++tilesHarvested == tileCount()) {
    // The counters are cleared before the event is raised, so a listener that sows the field again
    // at once starts the new round from zero.
    tilesSown = tilesWatered = tilesHarvested = 0;
    state = TileFieldState::Empty;
    OnFullyHarvest.Invoke(this);
  }
}
