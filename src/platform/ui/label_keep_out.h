#pragma once
// Marks a user-interface element that labels in the 3D scene must not sit under (the top bar, the
// inventory panel): while the element is shown, the renderer moves a label whose text would overlap
// its screen rectangle out of it, the shortest way.
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

class LabelKeepOut : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  ~LabelKeepOut() override;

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
};

}  // namespace engine
