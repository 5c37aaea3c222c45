#pragma once
// Plants a crop field when the scene starts: every tile is sown (and, with `water`, watered) once the
// field has gathered its tiles, so that a village begins with a growing field.
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class CropFieldPlanter : public engine::Component {
 public:
  bool water = true;

  void Start() override;

 private:
  engine::Routine PlantAfterTheFieldStarted();
};
