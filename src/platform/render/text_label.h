#pragma once
// Text shown in the 3D scene at its transform (price boards, hit points), turned to face the camera.
// `fontSize` is the height of one line in tenths of a world unit (10 = one unit).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/text_alignment.h"
#include "platform/scene/component.h"

namespace engine {

class TextLabel : public Component {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 5;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  // Face the camera (true) or keep the transform's own rotation, reading along +X with +Y up.
  bool faceCamera = true;
  float outlineWidth = 0.15f;  // share of the line height
  Color outlineColor = Color::Black();

  void SetText(const std::string& value) { text = value; }
  float lineHeight() const { return fontSize / 10.0f; }

  void OnEnable() override;
  void OnDisable() override;
  ~TextLabel() override;
  // Every enabled label on an active object, of every live scene (what may be drawn this frame).
  static const std::vector<TextLabel*>& Shown();
  // Counts the labels' showing and hiding.
  static uint64_t ShownGeneration();
};

}  // namespace engine
