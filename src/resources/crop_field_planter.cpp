#include "resources/crop_field_planter.h"

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "resources/crop_field.h"

VILLAGE_COMPONENT(CropFieldPlanter, fields) {
  fields.Field("water", &CropFieldPlanter::water);
}

void CropFieldPlanter::Start() {
  StartRoutine(PlantAfterTheFieldStarted());
}

engine::Routine CropFieldPlanter::PlantAfterTheFieldStarted() {
  co_await engine::NextFrame();
  CropField* field = gameObject().GetComponent<CropField>();
  if (!field) {
    engine::Log::Error("CropFieldPlanter on " + gameObject().path() + ": no CropField on this object");
    co_return;
  }
  field->InstantlySowTiles();
  if (water) field->InstantlyWaterTiles();
}
