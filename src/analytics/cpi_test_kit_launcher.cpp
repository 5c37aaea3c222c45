/*
 * Passes this component and its template path to LaunchOnce, which does nothing if a kit already
 * exists.
 */
#include "analytics/cpi_test_kit_launcher.h"

#include "analytics/cpi_test_kit.h"
#include "analytics/kit_launch.h"
#include "platform/scene/registry.h"

namespace Tovax::HyperCasual {

void CpiTestKitLauncher::Start() {
  LaunchOnce<CpiTestKit>(*this, kTemplatePath);
}

VILLAGE_COMPONENT(CpiTestKitLauncher, fields) {}

}  // namespace Tovax::HyperCasual
