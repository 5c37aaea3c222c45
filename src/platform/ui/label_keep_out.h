#pragma once
// Marks a user-interface element that labels in the 3D scene must not sit under (the top bar, the
// inventory panel): while the element is shown, the renderer moves a label whose text would overlap
// its screen rectangle out of it, the shortest way.
#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

class UITransform;

class LabelKeepOut : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  ~LabelKeepOut() override;

  // Counts the elements' showing and hiding (an element shown or hidden since makes it differ).
  static uint64_t ShownGeneration();
  // Every shown element, in the order they were shown.
  static std::vector<const LabelKeepOut*> ActiveElements();
  // Screen rectangles (pixels, origin lower left) of every shown element.
  static std::vector<Rect> ActiveRects();
  // The same, with the space beyond each edge of a `width` x `height` screen (pixels) coming
  // `margin` pixels into it: what keeps a label whole on the screen.
  static std::vector<Rect> ActiveRectsAndEdges(float width, float height, float margin);

  // The smallest screen offset (pixels) that moves `label` clear of every rectangle; zero when it
  // overlaps none (or no chain of up to `rounds` moves across their sides clears it). A pixel down
  // counts `downwardCost` pixels (a label moved down covers what it labels).
  static Vector2 OffsetOutOf(const Rect& label, const std::vector<Rect>& rects, int rounds = 3,
                             float downwardCost = 1);

  // The element's screen rectangle (its UITransform's screenRect; none without one). Asked every
  // frame, it is worked out again only when something it follows from changed: the element's
  // transform or an ancestor's (the canvas's scale among them, as the layout places it), the
  // anchors, size or pivot of it or of a rectangle it lies in up to its canvas, the screen's size, or
  // the scene's component list.
  bool ScreenRect(Rect& out) const;

 private:
  // What the rectangle follows from, as of the last time it was worked out.
  struct Frame {
    Vector2 anchorMin, anchorMax, sizeDelta, pivot;
    bool operator==(const Frame&) const = default;
  };
  struct Kept {
    bool valid = false;
    uint64_t componentsVersion = 0, transformStamp = 0;
    std::vector<const UITransform*> chain;  // the element's rectangle, then those it lies in
    std::vector<Frame> frames;
    Vector2 screen{0};
    const UITransform* own = nullptr;
    Rect rect;
  };
  bool KeptStillHolds() const;
  void Keep() const;
  mutable Kept kept_;
};

}  // namespace engine
