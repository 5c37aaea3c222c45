/*
 * Registration stores plain, non-owning pointers, so whatever is added has to be removed before it
 * dies. Once a frame the late update restamps shots whose priority changed, picks one live shot,
 * hands it to each brain and then tells the listeners, who therefore see the new views.
 */
#include "platform/render/camera_system.h"

#include <algorithm>

#include "platform/loop/time.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"

namespace engine {
namespace {
template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}
}  // namespace

void CameraSystem::Add(Camera& camera) {
  cameras_.push_back(&camera);
}
void CameraSystem::Remove(Camera& camera) {
  RemoveFrom(cameras_, camera);
}
void CameraSystem::Add(VirtualCamera& camera) {
  virtualCameras_.push_back(&camera);
}
void CameraSystem::Remove(VirtualCamera& camera) {
  RemoveFrom(virtualCameras_, camera);
}
void CameraSystem::Add(CameraBrain& brain) {
  brains_.push_back(&brain);
}
void CameraSystem::Remove(CameraBrain& brain) {
  RemoveFrom(brains_, brain);
}

VirtualCamera* CameraSystem::LiveVirtualCamera() const {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : virtualCameras_) {
    if (!camera->isActiveAndEnabled() || camera->destroyRequested()) continue;
    // Equal priorities go to the higher stamp: of two shots at 10 stamped 3 and 7, the second
    // wins.
    if (!best || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->activationStamp() > best->activationStamp()))
      best = camera;
  }
  return best;
}

void CameraSystem::OnLateUpdate() {
  // Shots changed in the same pass share one stamp, and raising the counter afterwards keeps later
  // activations above it: from 4, they get 5 and the next activation 6.
  for (VirtualCamera* camera : virtualCameras_) camera->NoticePriority(activationCounter_ + 1);
  ++activationCounter_;
  VirtualCamera* live = LiveVirtualCamera();
  float deltaTime = Time::deltaTime();
  for (size_t i = 0; i < brains_.size(); ++i) brains_[i]->UpdateView(live, deltaTime);
  if (!OnViewsTaken.empty()) OnViewsTaken.Invoke();
}

}  // namespace engine
