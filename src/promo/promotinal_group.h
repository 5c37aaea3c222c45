#pragma once
// Sends the row of animals below it (its direct children, each with a PromotionalAnimal) across the
// field at start, all in the same frame, to the x coordinate of `endPos`.
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/transform.h"

class promotinalGroup : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::Transform> endPos;

  void Start() override;
};
