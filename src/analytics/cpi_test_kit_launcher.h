#pragma once
// Makes sure that exactly one CPI test kit exists: creates it from its packaged template at start
// when the scene has none.
#include "platform/scene/component.h"

namespace Tovax::HyperCasual {

class CpiTestKitLauncher : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Tovax/HyperCasual/Prefabs/CpiKit";
  void Start() override;
};

}  // namespace Tovax::HyperCasual
