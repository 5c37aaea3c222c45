#pragma once
// A ray-casting module of the event system: for a pointer event it appends what lies under the
// pointer to the result list. Modules take part while active and enabled. Results of all modules are
// sorted before the first one is taken as the pointer's target: higher sortOrderPriority, then
// renderOrderPriority, sortingLayer and sortingOrder first, then greater depth, then nearer distance,
// then the order in which they were appended.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Camera;

class BaseRaycaster : public Component {
 public:
  ~BaseRaycaster() override;
  void Awake() override;

  virtual void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) = 0;
  virtual Camera* eventCamera() { return nullptr; }
  virtual int sortOrderPriority() { return 0; }
  virtual int renderOrderPriority() { return 0; }

 private:
  bool registered_ = false;
};

}  // namespace engine
