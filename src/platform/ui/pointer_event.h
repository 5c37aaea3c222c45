#pragma once
// Pointer events of the user-interface event system: what a ray-casting module reports for a
// pointer position, the event data handed to handlers, and the handler interfaces a component
// implements to receive presses, releases, clicks and drags. Handlers are looked up on the hit object
// and then its ancestors; the first active, enabled component with the interface gets the event.
#include "platform/core/math.h"
#include "platform/scene/object.h"

namespace engine {

class GameObject;
class BaseRaycaster;

struct RaycastResult {
  Ref<GameObject> gameObject;
  BaseRaycaster* module = nullptr;
  float distance = 0;
  int index = 0;
  int depth = 0;
  int sortingLayer = 0;
  int sortingOrder = 0;
  Vector3 worldPosition{0};
  Vector3 worldNormal{0};
  Vector2 screenPosition{0};
  int displayIndex = 0;

  bool isValid() const { return module != nullptr && gameObject.get() != nullptr; }
};

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
  int pointerId = -1;  // -1 the mouse's left button; touches use their finger id
  PointerButton button = PointerButton::Left;
  Vector2 position{0};  // pixels, origin at the lower left
  Vector2 delta{0};     // since the previous event
  Vector2 pressPosition{0};
  // The pointer is held down.
  bool pressed = false;
  bool eligibleForClick = false;
  bool dragging = false;
  // Drags start only once the pointer moved the event system's threshold from the press.
  bool useDragThreshold = true;
  int clickCount = 0;
  double clickTime = 0;
  // What lay under the pointer at the last press or release.
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  Ref<GameObject> pointerEnter;
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  Ref<GameObject> pointerDrag;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& eventData) = 0;
};
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& eventData) = 0;
};
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& eventData) = 0;
};
class IBeginDragHandler {
 public:
  virtual ~IBeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(PointerEventData& eventData) = 0;
};
class IEndDragHandler {
 public:
  virtual ~IEndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
