#pragma once
// One tile of a crop field: sown (a crop object is placed on it), watered (the crop grows and the
// tile darkens) and harvested (the crop shrinks away, the tile turns back to its plain colour and one
// unit of the crop's kind is announced through OnCropHarvested, which the inventory counts).
#include "platform/core/multicast.h"
#include "platform/render/mesh_renderer.h"
#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "resources/crop.h"
#include "resources/crop_data.h"
#include "resources/crop_type.h"
#include "resources/tile_field_state.h"

class CropTile : public engine::Component {
 public:
  engine::Ref<engine::Transform> cropParent;
  engine::Ref<engine::MeshRenderer> tileRenderer;
  TileFieldState tileFieldState = TileFieldState::Empty;
  engine::Ref<Crop> crop;
  engine::Ref<CropData> cropData;

  static engine::Multicast<CropType> OnCropHarvested;

  static constexpr float kColourSeconds = 1.0f;
  static engine::Color WateredColour() { return {0.3f, 0.3f, 0.3f, 0.3f}; }

  void Start() override { tileFieldState = TileFieldState::Empty; }

  void Sow(CropData* data);
  void Water();
  // A tile that was never sown turns plain again but announces nothing.
  void Harvest();
  bool IsEmpty() const { return tileFieldState == TileFieldState::Empty; }
  bool IsSown() const { return tileFieldState == TileFieldState::Sown; }
  bool IsWatered() const { return tileFieldState == TileFieldState::Watered; }

 private:
  // Fades the tile's own material from white toward `target` over a second; the last frame before the
  // second is up writes the last colour, so the target is approached but not written exactly.
  engine::Routine ChangeColour(engine::Color target);
};
