/*
 * Each pointer position on the screen becomes one appended hit, and the same call stores that
 * position raw and normalized. The position getters and ConvertPosition read this stored state, so
 * they answer for the last Raycast that was on the screen and give zero-based values before the
 * first one.
 */
#include "shell/full_screen_input_handler.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/screen.h"

namespace Tovax {

VILLAGE_COMPONENT_NAMED(FullScreenInputHandler, "FullScreenInputHandler", fields) {
  fields.Field("attachedCamera", &FullScreenInputHandler::attachedCamera)
      .Field("receiver", &FullScreenInputHandler::receiver)
      .Field("distanceFromCamera", &FullScreenInputHandler::distanceFromCamera)
      .Field("canvas", &FullScreenInputHandler::canvas);
}

void FullScreenInputHandler::Raycast(engine::PointerEventData& eventData,
                                     std::vector<engine::RaycastResult>& resultAppendList) {
  const engine::Vector2 p = eventData.position;
  const float width = static_cast<float>(engine::Screen::width());
  const float height = static_cast<float>(engine::Screen::height());
  // The right and top edges are exclusive: on a 1080 pixel wide screen x = 1079.5 counts and x =
  // 1080 does not. A rejected point also leaves the stored positions as they were.
  if (p.x < 0 || p.y < 0 || p.x >= width || p.y >= height) return;

  engine::RaycastResult hit;
  hit.gameObject = receiver;
  hit.module = this;
  hit.distance = distanceFromCamera;
  hit.index = static_cast<int>(resultAppendList.size());
  // The hit is reported even without a camera; it then has no computed world position or normal.
  if (const engine::Camera* camera = attachedCamera.get()) {
    const engine::Transform& view = camera->transform();
    hit.worldPosition = view.position() + view.forward() * distanceFromCamera;
    hit.worldNormal = -view.forward();
  }
  hit.screenPosition = p;
  hit.displayIndex = 0;
  resultAppendList.push_back(hit);

  // Dividing both axes by one length keeps proportions: on 1080 × 1920 the point (540, 960)
  // becomes (0.5, 0.889), so the longer axis can exceed 1.
  const float shorterSide = std::min(width, height);
  normalizedScreenPosition_ = p / shorterSide;
  screenPosition_ = p;
}

engine::Vector2 FullScreenInputHandler::GetLocalPosition(const engine::Vector2& screenPosition) const {
  const engine::Vector3 local = transform().InverseTransformPoint({screenPosition.x, screenPosition.y, 0});
  return {local.x, local.y};
}

// The trip into local space and back drops the local z, which puts the point on this object's own
// z = 0 plane before the camera converts it.
engine::Vector3 FullScreenInputHandler::ConvertPosition() const {
  const engine::Vector2 local = GetLocalPosition(screenPosition_);
  const engine::Vector3 screenPoint = transform().TransformPoint({local.x, local.y, 0});
  const engine::Camera* camera = attachedCamera.get();
  if (!camera) {
    engine::Log::Error("FullScreenInputHandler on " + gameObject().path() + ": attachedCamera is not set");
    return screenPoint;
  }
  return camera->ScreenToWorldPoint(screenPoint);
}

}  // namespace Tovax
