/*
 * Enters an obstacle component in the navigation system while it is enabled and takes it out again
 * on disable. Clearing the pointer afterwards makes a second disable do nothing. Both sizes must
 * be positive.
 */
#include "platform/nav/nav_crowd_obstacle.h"

#include "platform/loop/engine.h"
#include "platform/nav/navigation_system.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

namespace engine {

void NavCrowdObstacle::OnEnable() {
  system_ = &Engine::Current().System<NavigationSystem>();
  system_->AddObstacle(*this);
}

void NavCrowdObstacle::OnDisable() {
  if (system_) system_->RemoveObstacle(*this);
  system_ = nullptr;
}

VILLAGE_COMPONENT(NavCrowdObstacle, fields) {
  fields.Field("radius", &NavCrowdObstacle::radius, fieldchecks::Positive())
      .Field("height", &NavCrowdObstacle::height, fieldchecks::Positive());
}

}  // namespace engine
