/*
 * Calls LaunchOnce for ScalabilityAdWrapper in this component's scene; a template that cannot be
 * loaded is logged as an error.
 */
#include "analytics/scalability_ad_wrapper_launcher.h"

#include "analytics/kit_launch.h"
#include "analytics/scalability_ad_wrapper.h"
#include "platform/scene/registry.h"

namespace Tovax {

void ScalabilityAdWrapperLauncher::Start() {
  HyperCasual::LaunchOnce<ScalabilityAdWrapper>(*this, kTemplatePath);
}

VILLAGE_COMPONENT(ScalabilityAdWrapperLauncher, fields) {}

}  // namespace Tovax
