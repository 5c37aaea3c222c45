#pragma once
// Where the in-scene labels near a place (prices, hit points, floaters) show on the screen, for what
// must not be drawn over them. Each label's box is worked out from its text alone, a little larger
// than the renderer lays it out with the game's fonts: each character takes a share of the line
// height by its kind (wide Japanese, capital, other), with a padding around. A label under the interface is
// moved off it as the renderer moves it (the shortest way), or left out where the renderer does not draw it.
// Labels that turn with their transform are left out.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text_alignment.h"
#include "platform/ui/rect.h"

namespace engine {
class Camera;
class ScreenProjection;
class TextLabel;
}  // namespace engine

class WorldLabelAreas {
 public:
  // Appends the screen rectangles (pixels, origin lower left) of the shown camera-facing labels of
  // `camera`'s scene whose anchor lies within `radius` (horizontally) of `place` and whose text meets
  // the columns `minX`..`maxX` of the screen. `interface`: what labels keep out of, the screen's edges
  // included (LabelKeepOut::ActiveRectsAndEdges).
  struct Near {
    engine::Vector3 place{0};
    float radius = 0;
    float minX = 0, maxX = 0;
  };
  static void Add(const engine::Camera& camera, const engine::ScreenProjection& view,
                  const std::vector<engine::Rect>& interface, const Near& near,
                  std::vector<engine::Rect>& out);
  // The label's screen rectangle; none when it is not drawn (empty, clear, behind the camera).
  static bool ScreenRect(const engine::TextLabel& label, const engine::Camera& camera,
                         const engine::ScreenProjection& view, engine::Rect& out);
  // The box of `text` around its anchor, in line heights, y up.
  static engine::Rect TextBox(const std::string& text, engine::TextAlignment alignment);

  // Advances (line heights) no glyph of the kind exceeds, and the padding around the text's box.
  static constexpr float kWideAdvance = 0.9f;     // kana, kanji, full-width forms
  static constexpr float kBroadAdvance = 1.05f;   // W, M, m, w
  static constexpr float kCapitalAdvance = 0.8f;  // other capitals
  static constexpr float kNarrowAdvance = 0.62f;  // digits, small letters, signs, spaces
  static constexpr float kPaddingAcross = 0.17f;
  static constexpr float kPaddingUp = 0.12f;
};
