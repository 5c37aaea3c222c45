/*
 * Puts the live virtual camera's shot on the Camera beside it. When the live one changes,
 * StartBlend records the view as it stands, and the following updates ease from that record
 * towards the shot's current pose, so a shot that moves during the blend is still met at its end.
 * The camera's own field of view is kept aside for shots that set none.
 */
#include "platform/render/camera_brain.h"

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(CameraBrain, fields) {
  fields.Field("defaultBlend", &CameraBrain::defaultBlend);
}

namespace {
float EaseInOut(float t) {
  // Smoothstep, with no slope at either end: 0.25 gives about 0.16, 0.5 gives 0.5.
  return t * t * (3 - 2 * t);
}
}  // namespace

CameraBrain::~CameraBrain() {
  if (!registered_) return;
  if (Engine* engine = Engine::CurrentOrNull())
    if (auto* system = engine->FindSystem<CameraSystem>()) system->Remove(*this);
}

void CameraBrain::Awake() {
  if (registered_) return;
  Engine::Current().System<CameraSystem>().Add(*this);
  registered_ = true;
}

void CameraBrain::StartBlend(Camera& camera) {
  fromPosition_ = camera.transform().position();
  fromRotation_ = camera.transform().rotation();
  fromFieldOfView_ = camera.fieldOfView;
  blendElapsed_ = 0;
  // With a blend time of zero no blend begins and the new shot is taken at once.
  blending_ = defaultBlend > 0;
}

void CameraBrain::UpdateView(VirtualCamera* live, float deltaTime) {
  Camera* camera = gameObject().GetComponent<Camera>();
  if (!camera || !isActiveAndEnabled()) return;
  // The camera's own field of view is whatever it holds while no shot overrides it or blends it.
  bool overridingFov = live_.get() && live_->fieldOfView > 0 && hasLive_;
  // Tested before live_ changes below, because it is the previous update's shot or blend that may
  // have left its value on the camera.
  if (!overridingFov && !blending_) ownFieldOfView_ = camera->fieldOfView;
  // Without a live shot the camera stays where it is, and the next shot counts as a first one,
  // taken without a blend.
  if (!live) {
    live_.Reset();
    hasLive_ = false;
    blending_ = false;
    return;
  }
  if (live != live_.get()) {
    // A change in the middle of a blend starts a new one from the half-blended view, so the
    // picture does not jump.
    if (hasLive_) StartBlend(*camera);
    live_.Reset(live);
    hasLive_ = true;
  }
  live->UpdateShot(deltaTime);
  Vector3 position = live->shotPosition();
  Quaternion rotation = live->shotRotation();
  float fieldOfView = live->fieldOfView > 0 ? live->fieldOfView : ownFieldOfView_;
  if (blending_) {
    blendElapsed_ += deltaTime;
    float t = EaseInOut(math::Clamp01(blendElapsed_ / defaultBlend));
    position = fromPosition_ + (position - fromPosition_) * t;
    rotation = glm::slerp(fromRotation_, rotation, t);
    fieldOfView = math::LerpUnclamped(fromFieldOfView_, fieldOfView, t);
    if (blendElapsed_ >= defaultBlend) blending_ = false;
  }
  camera->transform().SetPositionAndRotation(position, rotation);
  camera->fieldOfView = fieldOfView;
}

}  // namespace engine
