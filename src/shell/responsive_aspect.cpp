/*
 * Awake adapts the camera and the scaler to a narrow screen first, then stretches and lowers the
 * safe-area panel through a temporary adjuster. The scaler comes first because the adjuster
 * refreshes the layout and reads the canvas scale.
 */
#include "shell/responsive_aspect.h"

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/screen.h"
#include "shell/safe_area_adjuster.h"

namespace APP::Scripts::Common {

VILLAGE_COMPONENT_NAMED(ResponsiveAspect, "ResponsiveAspect", fields) {
  fields.Field("mainCamera", &ResponsiveAspect::mainCamera)
      .Field("canvasScaler", &ResponsiveAspect::canvasScaler)
      .Field("safeArea", &ResponsiveAspect::safeArea);
}

void ResponsiveAspect::Awake() {
  engine::Application::SetTargetFrameRate(60);
  AdjustCameraAndCanvasScaler(mainCamera.get(), canvasScaler.get());
  Init();
}

void ResponsiveAspect::AdjustCameraAndCanvasScaler(engine::Camera* camera, engine::CanvasScaler* scaler) {
  float aspect = float(engine::Screen::width()) / float(engine::Screen::height());
  // The negated test also returns when the aspect is not a number.
  if (!(aspect < baseScreenRatio)) return;
  // At 1080 × 2400 the aspect is 0.45, so a field of view of 60 becomes 0.5625 / 0.45 × 60 = 75. A
  // second call would widen it again.
  if (camera) camera->fieldOfView = (baseScreenRatio / aspect) * camera->fieldOfView;
  if (scaler) scaler->matchWidthOrHeight = 0;
}

void ResponsiveAspect::Init() {
  engine::CanvasScaler* scaler = canvasScaler.get();
  if (!scaler) {
    engine::Log::Error(gameObject().path() +
                       ": ResponsiveAspect.canvasScaler is not set; the safe area is not applied");
    return;
  }
  Utils::SafeAreaAdjuster adjuster(*scaler);
  adjuster.StretchSize(safeArea.get());
  adjuster.AddOffsetPosition(safeArea.get());
}

}  // namespace APP::Scripts::Common
