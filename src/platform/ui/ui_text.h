#pragma once
// A line or block of text in the user interface, placed in its rectangle by `alignment`.
// `fontSize` is the line height in user-interface units.
#include <string>

#include "platform/render/text_alignment.h"
#include "platform/ui/graphic.h"

namespace engine {

class UIText : public Graphic {
 public:
  std::string text;
  float fontSize = 36;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  // Outline thickness as a share of the line height (0: none).
  float outlineWidth = 0;
  Color outlineColor = Color::Black();

  void SetText(const std::string& value) { text = value; }
};

}  // namespace engine
