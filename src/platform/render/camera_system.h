#pragma once
// Keeps the cameras and virtual cameras of one engine and, after LateUpdate, lets every camera brain
// take its view from the virtual cameras.
#include <cstdint>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/loop/engine_system.h"

namespace engine {

class Camera;
class VirtualCamera;
class CameraBrain;

class CameraSystem : public EngineSystem {
 public:
  void OnLateUpdate() override;
  int order() const override { return 100; }
  // Told once the cameras took this frame's view: for what is placed by where it shows on screen.
  Multicast<> OnViewsTaken;

  void Add(Camera& camera);
  void Remove(Camera& camera);
  void Add(VirtualCamera& camera);
  void Remove(VirtualCamera& camera);
  void Add(CameraBrain& brain);
  void Remove(CameraBrain& brain);

  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<VirtualCamera*>& virtualCameras() const { return virtualCameras_; }
  // The active, enabled virtual camera of highest priority; among equals the most recently
  // activated or prioritised one. Null when none is live.
  VirtualCamera* LiveVirtualCamera() const;
  // A stamp that orders activations and priority changes.
  uint64_t NextActivationStamp() { return ++activationCounter_; }

 private:
  std::vector<Camera*> cameras_;
  std::vector<VirtualCamera*> virtualCameras_;
  std::vector<CameraBrain*> brains_;
  uint64_t activationCounter_ = 0;
};

}  // namespace engine
