/*
 * Estimates which screen rectangles the in-scene labels cover and appends them to the caller's
 * list. Add filters the shown labels by scene and distance, ScreenRect projects a label's anchor
 * and scales the TextBox of its text to pixels, and MovedOffInterface then shifts that box or
 * rejects it. Measure and TextBox work in line heights, so depth and field of view enter only in
 * ScreenRect. Nothing is kept between calls.
 */
#include "guidance/world_label_areas.h"

#include <algorithm>
#include <cmath>

#include "platform/render/camera.h"
#include "platform/render/screen_projection.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/ui/label_keep_out.h"

namespace {

// Code points that the fonts draw a full line height wide: kana, kanji, full-width forms.
bool Wide(uint32_t code) {
  return (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
         (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
         (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
         (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x20000;
}

float Advance(uint32_t code) {
  if (Wide(code)) return WorldLabelAreas::kWideAdvance;
  // Tested before the capitals: W and M belong to both kinds and would otherwise get 0.8 instead
  // of 1.05.
  if (code == 'W' || code == 'M' || code == 'm' || code == 'w') return WorldLabelAreas::kBroadAdvance;
  if (code >= 'A' && code <= 'Z') return WorldLabelAreas::kCapitalAdvance;
  return WorldLabelAreas::kNarrowAdvance;
}

// The widest line of `text` in line heights, and how many lines it has. A malformed byte counts as
// one narrow character.
void Measure(const std::string& text, float& widest, int& lines) {
  widest = 0;
  lines = 1;
  float width = 0;
  for (size_t i = 0; i < text.size();) {
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 sequence, and the mask below keeps its payload
    // bits. The bytes E3 81 82 have length 3 and mask 0x0F, which leaves 3; the two following
    // bytes make it 0x3042, a wide character. A stray continuation byte (0x80 to 0xBF) gets length
    // 1.
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    // The bound on i + k stops a sequence cut off by the end of the text from reading past it.
    for (size_t k = 1; k < length && i + k < text.size(); ++k)
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    if (code == '\n') {
      widest = std::max(widest, width);
      width = 0;
      ++lines;
      continue;
    }
    width += Advance(code);
  }
  // The last line has no newline to close it, so its width is taken in here.
  widest = std::max(widest, width);
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

// Where the renderer draws a label whose text would cover `text`: moved off the interface and in
// from the edges; false where it draws none (no place on the screen is clear).
bool MovedOffInterface(engine::Rect& text, const std::vector<engine::Rect>& interface, float width,
                       float height) {
  if (text.xMax() <= 0 || text.yMax() <= 0 || text.xMin() >= width || text.yMin() >= height)
    return true;  // wholly off the screen: it stays there
  const engine::Vector2 offset = engine::LabelKeepOut::OffsetOutOf(text, interface);
  // A zero offset means either that nothing is covered or that there is no way out; only testing
  // the areas again tells the two apart.
  if (offset == engine::Vector2(0)) {
    for (const engine::Rect& area : interface)
      if (Overlap(text, area)) return false;
    return true;
  }
  if (std::abs(offset.x) > width || std::abs(offset.y) > height) return false;
  text.x += offset.x;
  text.y += offset.y;
  return true;
}

}  // namespace

engine::Rect WorldLabelAreas::TextBox(const std::string& text, engine::TextAlignment alignment) {
  float width = 0;
  int lines = 1;
  Measure(text, width, lines);
  const int horizontal = engine::HorizontalPlacement(alignment),
            vertical = engine::VerticalPlacement(alignment);
  // The anchor is the origin, and the alignment says which side of the text lies on it. Two
  // centred lines of width 3 give left -1.5 and top 1, so with the padding the box starts at
  // (-1.67, -1.12) and measures 3.34 by 2.24.
  const float left = horizontal == -1 ? 0.0f : horizontal == 0 ? -width / 2 : -width;
  const float top = vertical == 1 ? 0.0f : vertical == 0 ? lines / 2.0f : static_cast<float>(lines);
  return {left - kPaddingAcross, top - static_cast<float>(lines) - kPaddingUp, width + 2 * kPaddingAcross,
          static_cast<float>(lines) + 2 * kPaddingUp};
}

bool WorldLabelAreas::ScreenRect(const engine::TextLabel& label, const engine::Camera& camera,
                                 const engine::ScreenProjection& view, engine::Rect& out) {
  if (label.text.empty() || label.color.a <= 0 || !label.faceCamera) return false;
  const float lineHeight = label.lineHeight() * std::abs(label.transform().lossyScale().y);
  const engine::Vector3 at = view.WorldToScreenPoint(label.transform().position());
  if (lineHeight <= 0 || at.z <= camera.nearClipPlane) return false;
  const float pixelsPerLine =
      lineHeight * view.height() / (2 * std::tan(camera.fieldOfView * engine::math::kDeg2Rad / 2) * at.z);
  const engine::Rect box = TextBox(label.text, label.alignment);
  out = {at.x + box.x * pixelsPerLine, at.y + box.y * pixelsPerLine, box.width * pixelsPerLine,
         box.height * pixelsPerLine};
  return true;
}

void WorldLabelAreas::Add(const engine::Camera& camera, const engine::ScreenProjection& view,
                          const std::vector<engine::Rect>& interface, const Near& near,
                          std::vector<engine::Rect>& out) {
  const engine::Scene& scene = camera.gameObject().scene();
  for (const engine::TextLabel* label : engine::TextLabel::Shown()) {
    if (&label->gameObject().scene() != &scene) continue;
    const engine::Vector3 anchor = label->transform().position();
    const float dx = anchor.x - near.place.x, dz = anchor.z - near.place.z;
    if (dx * dx + dz * dz > near.radius * near.radius) continue;
    engine::Rect rect;
    // The columns are compared with the box before it is moved off the interface, so a label
    // counts by where its text would stand unmoved.
    if (!ScreenRect(*label, camera, view, rect) || rect.xMax() < near.minX || rect.xMin() > near.maxX)
      continue;
    if (MovedOffInterface(rect, interface, view.width(), view.height())) out.push_back(rect);
  }
}
