/*
 * Plants the CropField on the same object one frame after start and then, with regrow on, watches
 * its tiles each frame. Update keeps a timer per tile that runs while a ripe tile is without its
 * crop; at regrowSeconds it starts Replant, which sows a seedling, waits and ripens it. Replant
 * calls the tile directly instead of the field's step methods, which is what leaves the field's
 * counters and events untouched.
 */
#include "resources/crop_field_planter.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/physics/collider.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "resources/crop_field.h"

VILLAGE_COMPONENT(CropFieldPlanter, fields) {
  fields.Field("water", &CropFieldPlanter::water)
      .Field("regrow", &CropFieldPlanter::regrow)
      .Field("regrowSeconds", &CropFieldPlanter::regrowSeconds, engine::fieldchecks::AtLeast(0))
      .Field("ripenSeconds", &CropFieldPlanter::ripenSeconds, engine::fieldchecks::AtLeast(0));
}

namespace {

void SetCollidersEnabled(Crop& crop, bool enabled) {
  for (engine::Collider* collider : crop.gameObject().GetComponentsInChildren<engine::Collider>())
    collider->SetEnabled(enabled);
}

}  // namespace

void CropFieldPlanter::Start() {
  StartRoutine(PlantAfterTheFieldStarted());
}

CropField* CropFieldPlanter::Field() {
  return gameObject().GetComponent<CropField>();
}

engine::Routine CropFieldPlanter::PlantAfterTheFieldStarted() {
  // Waiting a frame lets CropField::Start fill cropTiles whichever component starts first;
  // otherwise the sowing loop could find an empty list.
  co_await engine::NextFrame();
  CropField* field = Field();
  if (!field) {
    engine::Log::Error("CropFieldPlanter on " + gameObject().path() + ": no CropField on this object");
    co_return;
  }
  field->InstantlySowTiles();
  if (water) field->InstantlyWaterTiles();
  planted_ = true;
}

bool CropFieldPlanter::CropTaken(const CropTile& tile) {
  if (!tile.IsWatered()) return false;
  const Crop* crop = tile.crop.get();
  return !crop || !crop->gameObject().activeSelf();
}

void CropFieldPlanter::Update() {
  CropField* field = Field();
  if (!regrow || !planted_ || !field) return;
  takenSeconds_.resize(field->cropTiles.size(), 0.0f);
  for (size_t i = 0; i < field->cropTiles.size(); ++i) {
    CropTile* tile = field->cropTiles[i].get();
    if (!tile || !CropTaken(*tile)) {
      // Only unbroken absence counts, so a crop that is switched on again before the time is up
      // restarts the wait from zero.
      takenSeconds_[i] = 0.0f;
      continue;
    }
    takenSeconds_[i] += engine::Time::deltaTime();
    if (takenSeconds_[i] < regrowSeconds) continue;
    takenSeconds_[i] = 0.0f;
    StartRoutine(Replant(engine::Ref<CropTile>(tile)));
  }
}

engine::Routine CropFieldPlanter::Replant(engine::Ref<CropTile> tile) {
  if (Crop* taken = tile->crop.get()) gameObject().scene().Destroy(taken->gameObject());
  // Sow puts the tile back to Sown, for which CropTaken answers false, so Update does not start a
  // second Replant while this one waits.
  tile->Sow(tile->cropData.get());
  Crop* seedling = tile->crop.get();
  if (!seedling) co_return;  // Sow has said why
  SetCollidersEnabled(*seedling, false);
  co_await engine::WaitForSeconds(ripenSeconds);
  // During the wait the tile may have been destroyed, harvested or watered by other code; only one
  // that is still sown is ripened here.
  if (!tile || !tile->IsSown()) co_return;
  // Straight to ripe: the soil is still dark from the first watering.
  tile->tileFieldState = TileFieldState::Watered;
  if (Crop* grown = tile->crop.get()) {
    grown->ScaleUp();
    SetCollidersEnabled(*grown, true);
  }
}
