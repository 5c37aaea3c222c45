#pragma once
// The fracture effect as a scene component: the burst settings authored once, used for any body
// (one shared effect can burst every house). Burst() without a body bursts `target`, or this
// component's own object when no target is set.
#include <vector>

#include "platform/physics/fracture_options.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {

class Fragment;
class GameObject;

class FractureBurst : public Component {
 public:
  FractureOptions options;
  Ref<GameObject> target;

  std::vector<Fragment*> Burst(GameObject& body);
  std::vector<Fragment*> Burst();
};

}  // namespace engine
