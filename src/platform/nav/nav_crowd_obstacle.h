#pragma once
// A body the navigation agents steer round and do not walk into, though it does not walk the mesh
// itself (the player, moved by its own controller). The navigation system keeps it on the crowd at
// its object's position, moving at the speed its object moved over the last frame, so that the
// agents' avoidance sees it coming and the crowd pushes agents out of it (never it out of them).
// Every agent avoids it, whatever their avoidance priorities.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class NavigationSystem;

class NavCrowdObstacle : public Component {
 public:
  float radius = 0.4f;
  float height = 1.8f;

  // On the crowd (the navigation mesh lies under it).
  bool isOnCrowd() const { return crowdSlot_ >= 0; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationSystem;
  NavigationSystem* system_ = nullptr;
  int crowdSlot_ = -1;
  bool measured_ = false;  // lastPosition_ holds where it stood at the last step
  Vector3 lastPosition_{0};
  Vector3 velocity_{0};
};

}  // namespace engine
