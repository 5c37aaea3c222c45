#pragma once
// The level-complete picture, shown for a moment after a won level.
#include "platform/scene/component.h"
#include "platform/ui/image.h"

namespace Tovax::HyperCasual {

class LevelComplete : public engine::Component {
 public:
  engine::Ref<engine::Image> image;

  void Start() override { Hide(); }
  // Turns the image component on or off (its object stays as it is).
  void Show();
  void Hide();
};

}  // namespace Tovax::HyperCasual
