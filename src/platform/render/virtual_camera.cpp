/*
 * Keeps a camera shot registered with the camera system and computes its pose from its targets.
 * Awake registers it, and enabling it or changing its priority gives it a new activation stamp.
 * UpdateShot moves the transform first and turns it second, and the pose getters then read that
 * transform.
 */
#include "platform/render/virtual_camera.h"

#include <cmath>

#include "platform/loop/engine.h"
#include "platform/render/camera_system.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(VirtualCamera, fields) {
  fields.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("lookAt", &VirtualCamera::lookAt)
      .Field("followOffset", &VirtualCamera::followOffset)
      .Field("followDamping", &VirtualCamera::followDamping)
      .Field("fieldOfView", &VirtualCamera::fieldOfView);
}

// Looks the engine and system up without requiring them, since either may already be gone at
// teardown.
VirtualCamera::~VirtualCamera() {
  if (!registered_) return;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<CameraSystem>()) system->Remove(*this);
}

void VirtualCamera::Awake() {
  if (registered_) return;
  CameraSystem& system = Engine::Current().System<CameraSystem>();
  system.Add(*this);
  registered_ = true;
  lastSeenPriority_ = priority;
}

void VirtualCamera::OnEnable() {
  if (Engine* engine = Engine::CurrentOrNull())
    activationStamp_ = engine->System<CameraSystem>().NextActivationStamp();
  // The first update after enabling jumps straight to the target instead of gliding from an old
  // position.
  hasFollowPosition_ = false;
}

void VirtualCamera::NoticePriority(uint64_t stampIfChanged) {
  if (priority == lastSeenPriority_) return;
  lastSeenPriority_ = priority;
  activationStamp_ = stampIfChanged;
}

void VirtualCamera::UpdateShot(float deltaTime) {
  Transform& own = transform();
  if (Transform* target = follow.get()) {
    Vector3 desired = target->position() + followOffset;
    Vector3 position = desired;
    if (followDamping > 0 && hasFollowPosition_ && deltaTime > 0) {
      // Closes 99% of the gap in `followDamping` seconds, whatever the frame rate.
      float share = 1 - std::exp(-4.6f * deltaTime / followDamping);
      // With damping 1 and a step of 0.1, share is 1 - exp(-0.46), about 0.37 of the gap.
      position = own.position() + (desired - own.position()) * share;
    }
    own.SetPosition(position);
    hasFollowPosition_ = true;
  }
  if (Transform* target = lookAt.get()) {
    Vector3 direction = target->position() - own.position();
    // A target at the shot's own position gives no direction, so the rotation stays.
    if (math::SqrMagnitude(direction) > 1e-10f) own.SetRotation(math::LookRotation(direction));
  }
}

Vector3 VirtualCamera::shotPosition() const {
  return transform().position();
}
Quaternion VirtualCamera::shotRotation() const {
  return transform().rotation();
}

}  // namespace engine
