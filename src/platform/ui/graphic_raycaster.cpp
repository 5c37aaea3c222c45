/*
 * Reports which graphics under its own object's canvas lie below the pointer. Raycast takes them
 * from the UI system in draw order and appends a hit for each match, and the UI system then sorts
 * these among the hits of other modules by the two priorities given here. Without a canvas it
 * reports nothing and both priorities are 0.
 */
#include "platform/ui/graphic_raycaster.h"

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_transform.h"

namespace engine {

VILLAGE_COMPONENT(GraphicRaycaster, fields) {}

Canvas* GraphicRaycaster::canvas() const {
  return gameObject().GetComponent<Canvas>();
}

int GraphicRaycaster::sortOrderPriority() {
  Canvas* own = canvas();
  // Other render modes report 0 here; their sortingOrder still reaches the comparison through each
  // hit.
  return own && own->renderMode == RenderMode::ScreenSpaceOverlay ? own->sortingOrder : 0;
}

int GraphicRaycaster::renderOrderPriority() {
  return sortOrderPriority();
}

void GraphicRaycaster::Raycast(PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) {
  Canvas* own = canvas();
  if (!own) return;
  std::vector<Graphic*> graphics = Engine::Current().System<UISystem>().GraphicsInDrawOrder(*own);
  // Depth is the place in draw order, so walking backwards yields the topmost first: of five
  // graphics, the one with depth 4 is tested first. The signed index lets an empty list start at
  // -1 and skip the loop.
  for (int depth = static_cast<int>(graphics.size()) - 1; depth >= 0; --depth) {
    Graphic* graphic = graphics[depth];
    const UITransform* rect = graphic->rectTransformOrNull();
    if (!graphic->raycastTarget || !rect || !rect->ContainsScreenPoint(eventData.position)) continue;
    RaycastResult hit;
    hit.gameObject.Reset(&graphic->gameObject());
    hit.module = this;
    hit.depth = depth;
    hit.sortingOrder = own->sortingOrder;
    // Counts the hits of earlier modules too, as the list is shared; it serves as the last
    // tie-break in sorting.
    hit.index = static_cast<int>(resultAppendList.size());
    hit.worldPosition = Vector3(eventData.position, 0);
    hit.worldNormal = Vector3(0, 0, -1);
    hit.screenPosition = eventData.position;
    resultAppendList.push_back(hit);
  }
}

}  // namespace engine
