#pragma once
// Makes sure that exactly one ScalabilityAdWrapper exists: creates it from its packaged template at
// start when the scene has none.
#include "platform/scene/component.h"

namespace Tovax {

class ScalabilityAdWrapperLauncher : public engine::Component {
 public:
  static constexpr const char* kTemplatePath = "Tovax/HyperCasual/Prefabs/ScalabilityAdWrapper";
  void Start() override;
};

}  // namespace Tovax
