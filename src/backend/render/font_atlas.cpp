#include "backend/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>

#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

constexpr float kGlyphPixels = 48;  // rasterised line height
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 160;
constexpr float kPixelDistanceScale = 20;  // distance values per pixel
const uint32_t kExtras[] = {0x00D7, 0x00B7, 0x2026, 0x00A9, 0x2605, 0x2713, 0xFFFD};

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || (extra > 0 && i + extra >= text.size())) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    uint32_t code = extra == 0 ? c : c & (0x3F >> extra);
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) >> 6) != 2) {
        valid = false;
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    out.push_back(valid ? code : 0xFFFD);
    i += valid ? extra + 1 : 1;
  }
  return out;
}

FontAtlas::FontAtlas(const std::string& ttfPath) {
  std::ifstream file(ttfPath, std::ios::binary);
  std::vector<unsigned char> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  if (data.empty() || !stbtt_InitFont(&font, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0)))
    throw std::runtime_error(ttfPath + ": cannot read the font");
  float scale = stbtt_ScaleForPixelHeight(&font, kGlyphPixels);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
  ascent_ = ascent * scale / kGlyphPixels;
  descent_ = descent * scale / kGlyphPixels;
  edge_ = kOnEdge / 255.0f;
  distancePerLine_ = kPixelDistanceScale * kGlyphPixels / 255.0f;

  std::vector<uint32_t> codepoints;
  for (uint32_t c = 32; c < 127; ++c) codepoints.push_back(c);
  for (uint32_t c : kExtras) {
    codepoints.push_back(c);
    extraCodepoints_.push_back(c);
  }
  width_ = 1024;
  height_ = 512;
  pixels_.assign(size_t(width_) * height_, 0);
  int penX = 0, penY = 0, rowHeight = 0;
  for (uint32_t codepoint : codepoints) {
    Glyph glyph;
    int advance, bearing;
    stbtt_GetCodepointHMetrics(&font, int(codepoint), &advance, &bearing);
    glyph.advance = advance * scale / kGlyphPixels;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    unsigned char* sdf = stbtt_GetCodepointSDF(&font, scale, int(codepoint), kPadding, kOnEdge,
                                               kPixelDistanceScale, &w, &h, &xoff, &yoff);
    if (sdf) {
      if (penX + w > width_) {
        penX = 0;
        penY += rowHeight + 1;
        rowHeight = 0;
      }
      if (penY + h <= height_) {
        for (int y = 0; y < h; ++y)
          std::copy(sdf + y * w, sdf + (y + 1) * w, pixels_.begin() + size_t(penY + y) * width_ + penX);
        glyph.uvMin = {float(penX) / width_, float(penY + h) / height_};
        glyph.uvMax = {float(penX + w) / width_, float(penY) / height_};
        glyph.offset = {xoff / kGlyphPixels, -(yoff + h) / kGlyphPixels};
        glyph.size = {w / kGlyphPixels, h / kGlyphPixels};
      }
      penX += w + 1;
      rowHeight = std::max(rowHeight, h);
      stbtt_FreeSDF(sdf, nullptr);
    }
    glyphs_.push_back(glyph);
  }
}

const FontAtlas& FontAtlas::Default() {
  static const FontAtlas font(engine::Resources::AssetsDir() + "/fonts/DejaVuSans-Bold.ttf");
  return font;
}

const Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
  if (codepoint >= 32 && codepoint < 127) return glyphs_[codepoint - 32];
  for (size_t i = 0; i < extraCodepoints_.size(); ++i)
    if (extraCodepoints_[i] == codepoint) return glyphs_[95 + i];
  return glyphs_[95 + extraCodepoints_.size() - 1];
}

int FontAtlas::LineCount(const std::string& text) const {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

float FontAtlas::Measure(const std::string& text) const {
  float widest = 0, line = 0;
  for (uint32_t c : DecodeUtf8(text)) {
    if (c == '\n') {
      widest = std::max(widest, line);
      line = 0;
      continue;
    }
    line += GlyphFor(c).advance;
  }
  return std::max(widest, line);
}

void FontAtlas::Layout(const std::string& text, int horizontal, int vertical,
                       std::vector<PlacedGlyph>& out) const {
  std::vector<uint32_t> codes = DecodeUtf8(text);
  int lines = LineCount(text);
  // Top of the block relative to the anchor; lines are one unit apart.
  float top = vertical == 1 ? 0.0f : vertical == 0 ? lines / 2.0f : float(lines);
  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = start;
    float width = 0;
    while (end < codes.size() && codes[end] != '\n') width += GlyphFor(codes[end++]).advance;
    float penX = horizontal == -1 ? 0.0f : horizontal == 0 ? -width / 2 : -width;
    // Baseline so that ascent and descent sit evenly in the unit line.
    float baseline = top - line - (1 - (ascent_ - descent_)) / 2 - ascent_;
    for (size_t i = start; i < end; ++i) {
      const Glyph& glyph = GlyphFor(codes[i]);
      if (glyph.size.x > 0) {
        engine::Vector2 min(penX + glyph.offset.x, baseline + glyph.offset.y);
        out.push_back({min, min + glyph.size, glyph.uvMin, glyph.uvMax});
      }
      penX += glyph.advance;
    }
    start = end + 1;
  }
}

}  // namespace backend
