#pragma once
// The ray-casting module of a canvas: hits every visible graphic with `raycastTarget` whose rectangle
// holds the pointer, topmost first. Put it on the canvas's object.
#include "platform/ui/base_raycaster.h"

namespace engine {

class Canvas;

class GraphicRaycaster : public BaseRaycaster {
 public:
  void Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
  int sortOrderPriority() override;
  int renderOrderPriority() override;

 private:
  Canvas* canvas() const;
};

}  // namespace engine
