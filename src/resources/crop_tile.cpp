/*
 * Moves one tile from empty to sown to watered and back. Sow instantiates the crop template under
 * cropParent and remembers its Crop; Water and Harvest tell that crop to grow or shrink and start
 * ChangeColour on the ground. Harvest finally announces the kind held in the data given to Sow.
 */
#include "resources/crop_tile.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"

engine::Multicast<CropType> CropTile::OnCropHarvested;

VILLAGE_COMPONENT(CropTile, fields) {
  fields.Field("cropParent", &CropTile::cropParent).Field("tileRenderer", &CropTile::tileRenderer);
}

void CropTile::Sow(CropData* data) {
  // Set before the template is checked, so a tile without one still counts as sown, in step with
  // the tally in CropField.
  tileFieldState = TileFieldState::Sown;
  cropData.Reset(data);
  const engine::GameObject* original = data ? data->cropPrefab.get() : nullptr;
  if (!original) {
    engine::Log::Error("CropTile on " + gameObject().path() + ": the crop data has no cropPrefab");
    return;
  }
  engine::GameObject& copy = gameObject().scene().Instantiate(
      *original, transform().position(), engine::Quaternion(1, 0, 0, 0), cropParent.get());
  crop.Reset(copy.GetComponent<Crop>());
  if (!crop) engine::Log::Error("CropTile on " + gameObject().path() + ": the crop template has no Crop");
}

void CropTile::Water() {
  tileFieldState = TileFieldState::Watered;
  if (Crop* growing = crop.get()) growing->ScaleUp();
  StartRoutine(ChangeColour(WateredColour()));
}

void CropTile::Harvest() {
  tileFieldState = TileFieldState::Empty;
  if (Crop* growing = crop.get()) growing->ScaleDown();
  StartRoutine(ChangeColour(engine::Color::White()));
  const CropData* data = cropData.get();
  if (data && !OnCropHarvested.empty()) OnCropHarvested.Invoke(data->cropType);
}

engine::Routine CropTile::ChangeColour(engine::Color target) {
  const engine::Color white = engine::Color::White();
  float timer = 0;
  while (timer < kColourSeconds) {
    // The share of the fade that has passed: after 0.5 seconds toward the watered 0.3, a channel
    // is 1 + 0.5 * (0.3 - 1) = 0.65. With white as the target the result is white at every t, so a
    // harvested tile turns plain on the first pass.
    const float t = engine::math::Clamp01(timer / kColourSeconds);
    if (engine::MeshRenderer* ground = tileRenderer.get())
      ground->GetMaterial().SetColor({white.r + t * (target.r - white.r), white.g + t * (target.g - white.g),
                                      white.b + t * (target.b - white.b),
                                      white.a + t * (target.a - white.a)});
    timer += engine::Time::deltaTime();
    co_await engine::NextFrame();
  }
  co_await engine::NextFrame();
}
