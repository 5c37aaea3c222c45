#pragma once
// Makes the whole screen one pointer target: every pointer event on the screen gets exactly one hit,
// on `receiver`, `distanceFromCamera` in front of the camera, whatever is drawn there. It also keeps
// the last pointer position, in pixels and divided by the shorter screen side.
#include "platform/render/camera.h"
#include "platform/ui/base_raycaster.h"
#include "platform/ui/canvas.h"

namespace Tovax {

class FullScreenInputHandler : public engine::BaseRaycaster {
 public:
  engine::Ref<engine::Camera> attachedCamera;
  engine::Ref<engine::GameObject> receiver;
  float distanceFromCamera = 0;
  engine::Ref<engine::Canvas> canvas;

  engine::Camera* eventCamera() override { return attachedCamera.get(); }
  void Raycast(engine::PointerEventData& eventData,
               std::vector<engine::RaycastResult>& resultAppendList) override;

  const engine::Vector2& ScreenPosition() const { return screenPosition_; }
  const engine::Vector2& NormalizedScreenPosition() const { return normalizedScreenPosition_; }

  // The world point under the last pointer position.
  engine::Vector3 ConvertPosition() const;

 private:
  engine::Vector2 GetLocalPosition(const engine::Vector2& screenPosition) const;

  engine::Vector2 screenPosition_{0};
  engine::Vector2 normalizedScreenPosition_{0};
};

}  // namespace Tovax
