#pragma once
// Stacks the active children of a user-interface element from its top down, one below the other with
// `spacing` between them, every frame after Update; hidden children leave no gap. The inventory display
// uses it so that its containers line up whatever order they are shown in.
#include "platform/ui/ui_transform.h"

class UIColumnLayout : public engine::Component {
 public:
  float spacing = 12;
  float paddingTop = 0;
  float paddingLeft = 0;

  void LateUpdate() override { Arrange(); }
  void Arrange();
};
