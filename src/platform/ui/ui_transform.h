#pragma once
// The layout rectangle of a user-interface element, kept beside its Transform. The rectangle hangs
// from anchors in its parent's rectangle (fractions, (0, 0) lower left to (1, 1) upper right);
// `anchoredPosition` is the pivot's offset from the anchor point and `sizeDelta` is the size beyond
// the anchors' span (the plain size when both anchors are equal).
//
// The layout writes the Transform's local position from these values. Moving the Transform directly
// (SetPosition) is allowed too: the move is taken back into `anchoredPosition` at the next layout.
// When both were changed in one frame, `anchoredPosition` wins.
#include <array>
#include <cstdint>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

class Canvas;

class UITransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 anchoredPosition{0, 0};
  Vector2 sizeDelta{100, 100};
  Vector2 pivot{0.5f, 0.5f};

  void Awake() override;

  // Current size in user-interface units.
  Vector2 size() const;
  // The rectangle in the element's own local coordinates (its pivot at the origin).
  Rect rect() const;
  // Lower-left, upper-left, upper-right, lower-right corners in world space (screen pixels on a
  // screen canvas).
  std::array<Vector3, 4> GetWorldCorners() const;
  // The axis-aligned bounds of the world corners in screen pixels (screen canvases).
  Rect screenRect() const;
  bool ContainsScreenPoint(Vector2 screenPoint) const;
  // Screen point to a point in the element's local coordinates (screen canvases).
  Vector2 ScreenPointToLocalPoint(Vector2 screenPoint) const;

  Vector2 GetAnchoredPosition();
  void SetAnchoredPosition(Vector2 value);
  void SetSizeWithCurrentAnchors(int axis, float value);  // axis 0 horizontal, 1 vertical
  // The rectangle an element is laid out in: its parent's size and pivot (the screen's, centred,
  // for an element without a parent rectangle).
  struct ParentFrame {
    Vector2 size;
    Vector2 pivot;
  };
  // Sets the transform's local position from the layout values, first taking in a direct move.
  void ApplyLayout();
  // The same, with the parent's rectangle already known (the layout pass hands it down); returns
  // this element's own frame for its children.
  ParentFrame ApplyLayout(const ParentFrame& parent);
  // Whether laying out again in `parent` would change nothing: laid out before with the same
  // values, in a parent frame of the same size and pivot, and not moved directly since. The public
  // values may be written anywhere, so this compares them with those of the last layout.
  bool LaidOutFor(const ParentFrame& parent) const;
  // This element's own frame for its children in `parent`, without laying it out (not for a root
  // screen canvas, whose frame is the canvas's).
  ParentFrame FrameIn(const ParentFrame& parent) const {
    return {parent.size * (anchorMax - anchorMin) + sizeDelta, pivot};
  }
  static ParentFrame ScreenFrame();
  // Places the root canvas and lays out every rectangle from it down to this one, so that world
  // positions are right even before the first frame's layout (code that runs at creation).
  void RefreshLayoutFromRoot();
  // The nearest UITransform on an ancestor, or null.
  UITransform* parentRect() const;

 private:
  ParentFrame FrameOfParent() const;
  Vector2 ParentSize() const;
  Vector2 SizeIn(const ParentFrame& parent) const;
  Vector2 AnchorReference(const ParentFrame& parent) const;  // in the parent's local coordinates
  void TakeInDirectMove(const ParentFrame& parent);
  // The object's canvas when it is a root screen-space canvas, else null.
  Canvas* RootScreenCanvas() const;

  bool applied_ = false;
  // The object's first canvas as of a state of the scene's component list (layout asks every frame).
  mutable Canvas* ownCanvas_ = nullptr;
  mutable uint64_t ownCanvasVersion_ = 0;
  Vector2 lastAnchoredPosition_{0};
  Vector3 lastLocalPosition_{0};
  // The other values and the parent frame of the last layout.
  Vector2 laidAnchorMin_{0}, laidAnchorMax_{0}, laidSizeDelta_{0}, laidPivot_{0};
  ParentFrame laidParent_{Vector2(0), Vector2(0)};
};

}  // namespace engine
