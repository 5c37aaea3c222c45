#pragma once
// Runs the user interface of one engine. After the late work it lays out every screen canvas
// (placement, rectangles, slider fills), once per frame, so that drawing sees this frame's changes;
// rectangles whose values did not change are left as they are (see LayoutPlan);
// before Update it delivers pointer events through the ray-casting modules against that layout. It
// lays out before Update too only when the last layout no longer fits: none yet, a canvas came or
// went, or the screen changed size.
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/ui/layout_plan.h"
#include "platform/ui/pointer_event.h"

namespace engine {

class Canvas;
class BaseRaycaster;
class Graphic;
class GameObject;

class UISystem : public EngineSystem {
 public:
  void OnBeforeUpdate() override;
  void OnLateUpdate() override;
  int order() const override { return -900; }

  void Add(Canvas& canvas) {
    canvases_.push_back(&canvas);
    layoutStale_ = true;
  }
  void Remove(Canvas& canvas);
  // A canvas was shown or hidden: lay out again before the next pointer events.
  void MarkLayoutStale() { layoutStale_ = true; }
  void Add(BaseRaycaster& module) { raycasters_.push_back(&module); }
  void Remove(BaseRaycaster& module);

  // Active root canvases, lowest sorting order first (drawing order).
  std::vector<Canvas*> RootCanvases() const;
  // Visible graphics of a root canvas in drawing order.
  std::vector<Graphic*> GraphicsInDrawOrder(Canvas& root) const;
  void Layout();
  // Rectangles the last layout laid out (none on a frame where nothing in the interface changed).
  int laidOutLastLayout() const { return laidOutLastLayout_; }
  const LayoutPlan& layoutPlan() const { return plan_; }
  // Every layout lays out every rectangle (a reference to compare with).
  void SetLayoutEverything(bool everything) { layoutEverything_ = everything; }
  // Every active module's results for the event, sorted best first.
  void RaycastAll(PointerEventData& eventData, std::vector<RaycastResult>& results);
  // The primary pointer as last processed.
  const PointerEventData& pointer() const { return pointer_; }

 private:
  void DispatchPointer();
  void Press();
  void Drag();
  void Release();

  std::vector<Canvas*> canvases_;
  std::vector<BaseRaycaster*> raycasters_;
  PointerEventData pointer_;
  std::vector<RaycastResult> results_;
  LayoutPlan plan_;
  int laidOutLastLayout_ = 0;
  bool layoutEverything_ = false;
  bool layoutStale_ = true;
  int laidOutWidth_ = 0;
  int laidOutHeight_ = 0;
};

}  // namespace engine
