#pragma once
// A perspective (or orthographic) view of the scene from its transform, looking along its forward
// (+Z) axis. Screen points are in pixels with the origin at the lower left of the screen; their z is
// the distance in front of the camera along its forward axis.
#include <cstdint>
#include <vector>

#include "platform/render/ray.h"
#include "platform/scene/component.h"

namespace engine {

class Camera : public Component {
 public:
  // Vertical field of view in degrees.
  float fieldOfView = 60;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  Color backgroundColor{0.55f, 0.78f, 0.93f, 1};
  // Lower depth draws first when several cameras are enabled.
  float depth = 0;

  Camera() = default;
  ~Camera() override;
  void Awake() override;

  // The first enabled camera on an active object tagged "MainCamera", or null.
  static Camera* main();
  // Enabled cameras on active objects, by depth.
  static std::vector<Camera*> allCameras();

  // Width over height: the screen's unless set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0; }
  int pixelWidth() const;
  int pixelHeight() const;

  // World to the camera's view space (right-handed, looking down -Z as graphics APIs expect). Both
  // matrices are worked out again only once the camera moved or its settings or the screen changed.
  glm::mat4 worldToCameraMatrix() const;
  glm::mat4 projectionMatrix() const;
  glm::mat4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
  Ray ViewportPointToRay(const Vector3& viewport) const;

 private:
  // The view matrix and its inverse for the transform's change stamp they were made at.
  struct ViewCache {
    bool valid = false;
    uint64_t stamp = 0;
    glm::mat4 view{1}, inverse{1};
  };
  // The projection for the settings and aspect it was made with.
  struct ProjectionCache {
    bool valid = false;
    bool orthographic = false;
    float fieldOfView = 0, orthographicSize = 0, nearClipPlane = 0, farClipPlane = 0, aspect = 0;
    glm::mat4 projection{1};
  };
  const ViewCache& View() const;

  float aspectOverride_ = 0;
  bool registered_ = false;
  mutable ViewCache view_;
  mutable ProjectionCache projection_;
};

}  // namespace engine
