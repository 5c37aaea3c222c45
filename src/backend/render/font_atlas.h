#pragma once
// The game's font rasterised once into a signed-distance atlas (stb_truetype), so that text of any
// size stays sharp and can have an outline. Lays out lines of UTF-8 text in units of the line height.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace backend {

struct Glyph {
  engine::Vector2 uvMin{0}, uvMax{0};
  // Box relative to the pen on the baseline, y up, in units of the line height.
  engine::Vector2 offset{0}, size{0};
  float advance = 0;
};

struct PlacedGlyph {
  engine::Vector2 min, max;  // y up, units of the line height, relative to the text's anchor
  engine::Vector2 uvMin, uvMax;
};

class FontAtlas {
 public:
  // Loads the TTF file; throws std::runtime_error naming the file when it cannot be read.
  explicit FontAtlas(const std::string& ttfPath);

  // The packaged font (assets/fonts/DejaVuSans-Bold.ttf), loaded once.
  static const FontAtlas& Default();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  // Distance value at the glyph edge (0..1) and the distance one line height spans.
  float edgeValue() const { return edge_; }
  float distancePerLine() const { return distancePerLine_; }

  const Glyph& GlyphFor(uint32_t codepoint) const;
  // Width of the widest line in line heights.
  float Measure(const std::string& text) const;
  int LineCount(const std::string& text) const;
  // Glyph boxes for text aligned around the anchor: horizontal -1 left edge at the anchor, 0 centred,
  // 1 right edge; vertical 1 top at the anchor, 0 centred, -1 bottom.
  void Layout(const std::string& text, int horizontal, int vertical, std::vector<PlacedGlyph>& out) const;

 private:
  std::vector<unsigned char> pixels_;
  int width_ = 0, height_ = 0;
  float edge_ = 0.5f;
  float distancePerLine_ = 1;
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  std::vector<Glyph> glyphs_;  // codepoints 32..126, then the extras
  std::vector<uint32_t> extraCodepoints_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace backend
