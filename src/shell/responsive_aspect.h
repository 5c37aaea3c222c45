#pragma once
// Fits the portrait layout to the screen once, at creation: caps the frame rate at 60, widens the
// camera's vertical field of view on screens narrower than 9:16 so the same width of the world stays
// visible, makes the user interface match the screen width there, and pushes the safe-area panel
// below the notch.
#include "platform/render/camera.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/canvas_scaler.h"
#include "shell/safe_area.h"

namespace APP::Scripts::Common {

class ResponsiveAspect : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;
  engine::Ref<engine::CanvasScaler> canvasScaler;
  engine::Ref<Utils::SafeArea> safeArea;

  static constexpr float baseScreenRatio = 0.5625f;  // 9 / 16, width over height

  void Awake() override;

 private:
  void AdjustCameraAndCanvasScaler(engine::Camera* camera, engine::CanvasScaler* scaler);
  void Init();
};

}  // namespace APP::Scripts::Common
