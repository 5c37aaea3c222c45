#pragma once
// Runs the user interface of one engine: before Update it lays out every screen canvas (placement,
// rectangles, slider fills) and delivers pointer events through the ray-casting modules; after the
// late work it lays out again so that drawing sees this frame's changes.
#include <vector>

#include "platform/loop/engine_system.h"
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

  void Add(Canvas& canvas) { canvases_.push_back(&canvas); }
  void Remove(Canvas& canvas);
  void Add(BaseRaycaster& module) { raycasters_.push_back(&module); }
  void Remove(BaseRaycaster& module);

  // Active root canvases, lowest sorting order first (drawing order).
  std::vector<Canvas*> RootCanvases() const;
  // Visible graphics of a root canvas in drawing order.
  std::vector<Graphic*> GraphicsInDrawOrder(Canvas& root) const;
  void Layout();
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
};

}  // namespace engine
