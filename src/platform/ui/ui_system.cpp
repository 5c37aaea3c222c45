/*
 * Turns the mouse into press, click and drag calls on interface components, and keeps the canvases
 * laid out so that those calls hit the right element. Before Update the pointer is cast against
 * the layout the previous late update left, renewed first if it is stale or the screen changed
 * size. One event record lives across frames: a press stores in it the objects it found, dragging
 * and release act on those stored objects, and release clears them. Canvases and modules are held
 * as plain pointers, so they have to be removed before they are destroyed.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/input/input.h"
#include "platform/loop/time.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/base_raycaster.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_transform.h"

namespace engine {
namespace {

template <class T>
void RemoveFrom(std::vector<T*>& list, T& item) {
  // The remaining items keep their order, which decides ties in the sorts below; an item not in
  // the list changes nothing.
  list.erase(std::remove(list.begin(), list.end(), &item), list.end());
}

// Depth first, an object's own graphics before its children's, so children draw over their
// parents. An inactive object ends its whole branch, while a disabled graphic leaves out only
// itself.
void CollectGraphics(GameObject& object, std::vector<Graphic*>& out) {
  if (!object.activeInHierarchy()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>())
    if (graphic->enabled()) out.push_back(graphic);
  for (Transform* child : object.transform().children()) CollectGraphics(child->gameObject(), out);
}

// The component implementing handler I on `start` or its nearest ancestor, and that object.
template <class I>
I* FindHandler(GameObject* start, GameObject** owner = nullptr) {
  // A null `start` skips the loop and gives null, so callers can pass the object of an empty cast
  // without testing it.
  for (GameObject* object = start; object;
       object = object->transform().parent() ? &object->transform().parent()->gameObject() : nullptr) {
    if (!object->activeInHierarchy()) continue;
    for (const auto& component : object->components()) {
      if (component->destroyRequested() || !component->enabled()) continue;
      if (I* handler = component->template As<I>()) {
        // Written only when a handler is found; callers set their variable to null beforehand and
        // read null as "nobody".
        if (owner) *owner = object;
        return handler;
      }
    }
  }
  return nullptr;
}

// True when `a` lies in front of `b`. The first key that differs decides: within one module and
// sorting layer, a hit with sorting order 2 at distance 50 comes before one with order 1 at
// distance 5. Larger values win, except for distance and index, where the smaller does.
bool ResultBefore(const RaycastResult& a, const RaycastResult& b) {
  if (a.module != b.module) {
    Camera* cameraA = a.module->eventCamera();
    Camera* cameraB = b.module->eventCamera();
    // Camera depth counts only when both modules have a camera; otherwise the modules' priorities
    // decide.
    if (cameraA && cameraB && cameraA->depth != cameraB->depth) return cameraA->depth > cameraB->depth;
    if (a.module->sortOrderPriority() != b.module->sortOrderPriority())
      return a.module->sortOrderPriority() > b.module->sortOrderPriority();
    if (a.module->renderOrderPriority() != b.module->renderOrderPriority())
      return a.module->renderOrderPriority() > b.module->renderOrderPriority();
  }
  if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
  if (a.depth != b.depth) return a.depth > b.depth;
  if (a.distance != b.distance) return a.distance < b.distance;
  return a.index < b.index;
}

}  // namespace

void UISystem::Remove(Canvas& canvas) {
  RemoveFrom(canvases_, canvas);
  layoutStale_ = true;
}
void UISystem::Remove(BaseRaycaster& module) {
  RemoveFrom(raycasters_, module);
}

std::vector<Canvas*> UISystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (Canvas* canvas : canvases_)
    if (canvas->isActiveAndEnabled() && !canvas->destroyRequested() && canvas->isRootCanvas())
      roots.push_back(canvas);
  // Stable, so canvases with equal sorting order keep the order in which they were added.
  std::stable_sort(roots.begin(), roots.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

std::vector<Graphic*> UISystem::GraphicsInDrawOrder(Canvas& root) const {
  std::vector<Graphic*> graphics;
  CollectGraphics(root.gameObject(), graphics);
  return graphics;
}

void UISystem::Layout() {
  layoutStale_ = false;
  laidOutWidth_ = Screen::width();
  laidOutHeight_ = Screen::height();
  const std::vector<Canvas*> roots = RootCanvases();
  // Placement comes before the plan runs, because the plan reads a screen canvas's size from its
  // rectangle and hands it down as the frame of the children.
  for (Canvas* canvas : roots) canvas->UpdateRootPlacement();
  // The scene is taken from the first root, so without roots the plan is not run and the count is
  // 0.
  laidOutLastLayout_ =
      roots.empty() ? 0 : plan_.Run(roots.front()->gameObject().scene(), roots, layoutEverything_);
}

void UISystem::OnBeforeUpdate() {
  if (layoutStale_ || laidOutWidth_ != Screen::width() || laidOutHeight_ != Screen::height()) Layout();
  DispatchPointer();
}

void UISystem::OnLateUpdate() {
  Layout();
}

void UISystem::RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results) {
  results.clear();
  for (size_t i = 0; i < raycasters_.size(); ++i) {
    BaseRaycaster* module = raycasters_[i];
    if (module->isActiveAndEnabled() && !module->destroyRequested()) module->Raycast(eventData, results);
  }
  // Stable, so hits that tie on every key stay in the order the modules were asked.
  std::stable_sort(results.begin(), results.end(), ResultBefore);
}

void UISystem::DispatchPointer() {
  if (!Input::mousePresent()) return;
  Vector2 position(Input::mousePosition());
  bool down = Input::GetMouseButtonDown(0);
  bool up = Input::GetMouseButtonUp(0);
  bool held = Input::GetMouseButton(0);
  // Taken before the stored position is overwritten, since it is the way moved since the last
  // dispatch.
  pointer_.delta = position - pointer_.position;
  pointer_.position = position;
  pointer_.pressed = held || down;
  // Only a press and a release look at what lies under the pointer (no handler follows the pointer
  // across elements), so a held or resting pointer is not cast again every frame.
  if (down || up) {
    RaycastAll(pointer_, results_);
    pointer_.pointerCurrentRaycast = results_.empty() ? RaycastResult{} : results_.front();
    pointer_.pointerEnter = pointer_.pointerCurrentRaycast.gameObject;
  }
  // Press, drag, release, in this order, so that a press and release falling in the same frame
  // still reach their handlers as a full pair.
  if (down) Press();
  if (pointer_.pointerDrag && (held || down)) Drag();
  if (up) Release();
}

void UISystem::Press() {
  PointerEventData& event = pointer_;
  event.pressPosition = event.position;
  event.delta = Vector2(0);
  event.eligibleForClick = true;
  event.dragging = false;
  event.useDragThreshold = true;
  event.pointerPressRaycast = event.pointerCurrentRaycast;
  GameObject* target = event.pointerCurrentRaycast.gameObject.get();
  event.rawPointerPress.Reset(target);
  GameObject* pressObject = nullptr;
  // Without a press handler the object that would take the click is stored instead, so that
  // release can compare against it. With neither, the stored object is null and no click follows.
  if (IPointerDownHandler* handler = FindHandler<IPointerDownHandler>(target, &pressObject)) {
    event.pointerPress.Reset(pressObject);
    handler->OnPointerDown(event);
  } else {
    GameObject* clickObject = nullptr;
    FindHandler<IPointerClickHandler>(target, &clickObject);
    event.pointerPress.Reset(clickObject);
  }
  GameObject* dragObject = nullptr;
  // Looked up apart from the press, so a button inside a draggable panel can take the press while
  // the panel takes the drag.
  FindHandler<IDragHandler>(target, &dragObject);
  event.pointerDrag.Reset(dragObject);
  double now = Time::unscaledTime();
  // Presses less than 0.3 seconds after the one before count up: at 10.0, 10.2 and 10.6 seconds,
  // following a long pause, they count 1, 2 and 1.
  event.clickCount = now - event.clickTime < 0.3 ? event.clickCount + 1 : 1;
  event.clickTime = now;
}

void UISystem::Drag() {
  PointerEventData& event = pointer_;
  GameObject* dragObject = event.pointerDrag.get();
  if (!dragObject) return;
  if (!event.dragging) {
    float threshold = 10;
    if (EventSystem* settings = EventSystem::current()) threshold = float(settings->pixelDragThreshold);
    // Measured from the press, not from the last frame, so slow movement adds up. With a threshold
    // of 10, a move of (6, 6) is about 8.5 and waits, while (8, 6) is exactly 10 and starts the
    // drag.
    if (event.useDragThreshold && glm::length(event.position - event.pressPosition) < threshold) return;
    event.dragging = true;
    if (IBeginDragHandler* handler = FindHandler<IBeginDragHandler>(dragObject)) handler->OnBeginDrag(event);
  }
  // A pointer held still sends no drag calls, though the drag stays under way.
  if (event.delta == Vector2(0)) return;
  if (IDragHandler* handler = FindHandler<IDragHandler>(dragObject)) handler->OnDrag(event);
}

void UISystem::Release() {
  PointerEventData& event = pointer_;
  event.pressed = false;
  GameObject* pressObject = event.pointerPress.get();
  // Goes to the object stored at the press, wherever the pointer is now.
  if (IPointerUpHandler* handler = FindHandler<IPointerUpHandler>(pressObject)) handler->OnPointerUp(event);
  GameObject* clickObject = nullptr;
  FindHandler<IPointerClickHandler>(event.pointerCurrentRaycast.gameObject.get(), &clickObject);
  // The click needs the handler found under the pointer now to sit on the very object stored at
  // the press. Pressing one child of a button and releasing over another still clicks if both
  // lookups climb to the button. A handler called earlier can hold the click back by clearing
  // `eligibleForClick`.
  if (pressObject && clickObject == pressObject && event.eligibleForClick)
    if (IPointerClickHandler* handler = FindHandler<IPointerClickHandler>(pressObject))
      handler->OnPointerClick(event);
  if (event.dragging)
    if (IEndDragHandler* handler = FindHandler<IEndDragHandler>(event.pointerDrag.get()))
      handler->OnEndDrag(event);
  // Cleared only after the handlers ran, as they may read these values. The click count and time
  // stay, for the next press to compare with.
  event.eligibleForClick = false;
  event.dragging = false;
  event.pointerPress.Reset();
  event.rawPointerPress.Reset();
  event.pointerDrag.Reset();
}

}  // namespace engine
