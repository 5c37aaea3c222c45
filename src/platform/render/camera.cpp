/*
 * Keeps cameras listed with the engine's CameraSystem and converts points between world, viewport
 * (0 to 1) and screen pixels. Awake adds a camera to the system and the destructor takes it out;
 * main and allCameras search that list. World points pass through the view and projection
 * matrices, both cached until an input changes, while the way back is computed from the lens
 * settings and the inverse view. Throughout, z is the distance in front of the camera in world
 * units, not a depth-buffer value.
 */
#include "platform/render/camera.h"

#include <algorithm>

#include "platform/loop/engine.h"
#include "platform/render/camera_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/screen.h"

namespace engine {

VILLAGE_COMPONENT(Camera, fields) {
  fields.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClipPlane", &Camera::nearClipPlane)
      .Field("farClipPlane", &Camera::farClipPlane)
      .Field("orthographic", &Camera::orthographic)
      .Field("orthographicSize", &Camera::orthographicSize)
      .Field("backgroundColor", &Camera::backgroundColor)
      .Field("depth", &Camera::depth);
}

// Looks the engine and system up without creating them, since a camera may be destroyed after
// either is gone.
Camera::~Camera() {
  if (!registered_) return;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<CameraSystem>()) system->Remove(*this);
}

void Camera::Awake() {
  if (registered_) return;
  Engine::Current().System<CameraSystem>().Add(*this);
  registered_ = true;
}

// Takes the first match in the system's order, whatever its depth. Returns null without an engine,
// a camera system or an active tagged camera.
Camera* Camera::main() {
  Engine* engine = Engine::CurrentOrNull();
  if (!engine) return nullptr;
  auto* system = engine->FindSystem<CameraSystem>();
  if (!system) return nullptr;
  for (Camera* camera : system->cameras())
    if (camera->isActiveAndEnabled() && camera->gameObject().CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> found;
  Engine* engine = Engine::CurrentOrNull();
  auto* system = engine ? engine->FindSystem<CameraSystem>() : nullptr;
  if (!system) return found;
  for (Camera* camera : system->cameras())
    if (camera->isActiveAndEnabled()) found.push_back(camera);
  // Lowest depth first, with ties in the system's order: A at 1, B at 0 and C at 1 give B, A, C.
  std::stable_sort(found.begin(), found.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
  return found;
}

float Camera::aspect() const {
  // An override of zero or less means none is set, and the ratio then follows the screen.
  if (aspectOverride_ > 0) return aspectOverride_;
  return float(pixelWidth()) / float(std::max(1, pixelHeight()));
}

int Camera::pixelWidth() const {
  return Screen::width();
}
int Camera::pixelHeight() const {
  return Screen::height();
}

const Camera::ViewCache& Camera::View() const {
  const Transform& t = transform();
  const uint64_t stamp = t.WorldChangeStamp();
  if (!view_.valid || view_.stamp != stamp) {
    glm::mat4 pose = glm::translate(glm::mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    // Built from position and rotation only, so the object's scale does not affect the view. The
    // flip turns the object's forward +Z into the -Z that glm's projections look along: a point 5
    // units ahead gets view z -5.
    view_.view = glm::scale(glm::mat4(1), Vector3(1, 1, -1)) * glm::inverse(pose);
    view_.inverse = glm::inverse(view_.view);
    view_.stamp = stamp;
    view_.valid = true;
  }
  return view_;
}

glm::mat4 Camera::worldToCameraMatrix() const {
  return View().view;
}

glm::mat4 Camera::projectionMatrix() const {
  const float ratio = aspect();
  ProjectionCache& kept = projection_;
  // Each value the matrix depends on must be compared here and stored below; one left out would
  // leave a stale projection after it changes.
  if (kept.valid && kept.orthographic == orthographic && kept.fieldOfView == fieldOfView &&
      kept.orthographicSize == orthographicSize && kept.nearClipPlane == nearClipPlane &&
      kept.farClipPlane == farClipPlane && kept.aspect == ratio)
    return kept.projection;
  if (orthographic) {
    // orthographicSize is half the visible height: 5 at a ratio of 2 shows an area 20 wide and 10
    // high.
    float halfHeight = orthographicSize;
    float halfWidth = halfHeight * ratio;
    kept.projection = glm::ortho(-halfWidth, halfWidth, -halfHeight, halfHeight, nearClipPlane, farClipPlane);
  } else {
    kept.projection = glm::perspective(fieldOfView * math::kDeg2Rad, ratio, nearClipPlane, farClipPlane);
  }
  kept = {true,          orthographic, fieldOfView, orthographicSize,
          nearClipPlane, farClipPlane, ratio,       kept.projection};
  return kept.projection;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 view = worldToCameraMatrix() * Vector4(world, 1);
  Vector4 clip = projectionMatrix() * view;
  float w = std::abs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  Vector3 viewport = WorldToViewportPoint(world);
  return {viewport.x * pixelWidth(), viewport.y * pixelHeight(), viewport.z};
}

// Undoes WorldToViewportPoint without inverting the projection. In perspective the offset grows
// with depth: with a 90 degree field of view, a ratio of 2 and depth 10, viewport (1, 0.5) becomes
// view position (20, 0, -10). In orthographic mode depth moves the point only forward.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  float ndcX = viewport.x * 2 - 1;
  float ndcY = viewport.y * 2 - 1;
  float depth = viewport.z;
  Vector3 view;
  if (orthographic) {
    view = {ndcX * orthographicSize * aspect(), ndcY * orthographicSize, -depth};
  } else {
    float tanHalf = std::tan(fieldOfView * math::kDeg2Rad / 2);
    view = {ndcX * tanHalf * aspect() * depth, ndcY * tanHalf * depth, -depth};
  }
  return Vector3(View().inverse * Vector4(view, 1));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint({screen.x / pixelWidth(), screen.y / pixelHeight(), screen.z});
}

// The ray starts on the near plane, not at the camera, and the viewport's z is ignored. A second
// point one unit deeper gives the direction, so rays fan out in perspective and run parallel in
// orthographic mode.
Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1});
  return {nearPoint, math::Normalized(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  return ViewportPointToRay({screen.x / pixelWidth(), screen.y / pixelHeight(), 0});
}

}  // namespace engine
