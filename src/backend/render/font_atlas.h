#pragma once
// The game's fonts rasterised into a signed-distance atlas (stb_truetype), so that text of any size
// stays sharp and can have an outline. Lays out lines of UTF-8 text in units of the line height.
// Only the replacement glyph is rasterised up front; every codepoint is added the first time it is
// asked for, from the first font that has it (the fallback fonts cover Japanese), into free atlas
// space. When the atlas is full it grows; once it may not grow any further, the glyphs added on demand
// are dropped and added again as they are used. The atlas is a cache: looking a glyph
// up may change its pixels, so the GPU copy follows revision() and the changed rows.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
  // Loads the TTF file; throws std::runtime_error naming the file when it cannot be read. Fallback
  // fonts are asked, in order, for codepoints the main font lacks; one that cannot be read is skipped
  // with a logged warning. maxHeight bounds the atlas' growth (its width stays fixed).
  explicit FontAtlas(const std::string& ttfPath, const std::vector<std::string>& fallbackPaths = {},
                     int maxHeight = 4096);
  ~FontAtlas();
  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;

  // The game's fonts (DejaVuSans-Bold.ttf, then VL-Gothic-Regular.ttf; see FontFiles), loaded once.
  static const FontAtlas& Default();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<unsigned char>& pixels() const { return pixels_; }
  // Distance value at the glyph edge (0..1) and the distance one line height spans.
  float edgeValue() const { return edge_; }
  float distancePerLine() const { return distancePerLine_; }

  // Counts every change of the pixels.
  uint64_t revision() const { return revision_; }
  // Counts the changes that move glyphs already handed out (growth or a rebuild): texture
  // coordinates taken before such a change are stale.
  uint64_t layoutGeneration() const { return layoutGeneration_; }
  // The rows [firstRow, endRow) that changed after revision `since`; false when the whole atlas has
  // to be taken again (its size changed, or `since` is older than the kept history).
  bool ChangedRowsSince(uint64_t since, int& firstRow, int& endRow) const;

  // The glyph of the codepoint, added to the atlas if needed; U+FFFD (or '?') when no font has it.
  const Glyph& GlyphFor(uint32_t codepoint) const;
  // Whether some font has a glyph for the codepoint.
  bool Covers(uint32_t codepoint) const;
  // Width of the widest line in line heights.
  float Measure(const std::string& text) const;
  int LineCount(const std::string& text) const;
  // Rasterises the glyphs of `text` that no earlier Prepare made, ahead of their first use, where the atlas
  // takes them from when they are first asked for. The only call that may run on another thread while
  // the atlas is used (the start draws its first frame sooner when the texts the scene loads with are
  // made while the window opens).
  // At most kMaxPrepared glyphs are made ahead in all (those never asked for wait in memory).
  void Prepare(const std::string& text) const;
  static constexpr size_t kMaxPrepared = 128;
  // Glyph boxes for text aligned around the anchor: horizontal -1 left edge at the anchor, 0 centred,
  // 1 right edge; vertical 1 top at the anchor, 0 centred, -1 bottom.
  void Layout(const std::string& text, int horizontal, int vertical, std::vector<PlacedGlyph>& out) const;

 private:
  struct Face;
  struct Entry {
    Glyph glyph;
    int x = 0, y = 0, w = 0, h = 0;  // pixel box in the atlas
    bool resident = false;           // rasterised into the current atlas
    bool permanent = false;          // part of the up-front set, never dropped
    bool missing = false;            // no font has it
  };
  struct Rasterised {
    std::vector<unsigned char> sdf;  // empty for nothing to draw (a space)
    int w = 0, h = 0, xoff = 0, yoff = 0;
  };
  struct RowChange {
    uint64_t revision;
    int firstRow, endRow;
  };

  const Face* FaceFor(uint32_t codepoint) const;
  Rasterised Rasterise(const Face& face, int glyphIndex) const;
  Rasterised TakeOrRasterise(uint32_t codepoint, const Face& face, int glyphIndex) const;
  Entry& Add(uint32_t codepoint, bool permanent) const;
  bool Place(int w, int h, int& x, int& y) const;
  void Grow() const;
  void DropOnDemandGlyphs() const;
  void SetUv(Entry& entry) const;
  void NoteChange(int firstRow, int endRow) const;
  void NoteMove() const;

  std::vector<std::unique_ptr<Face>> faces_;
  float edge_ = 0.5f;
  float distancePerLine_ = 1;
  float ascent_ = 0.8f;
  float descent_ = -0.2f;
  int maxHeight_ = 4096;
  uint32_t fallbackCodepoint_ = '?';

  // The cache: changed by lookups.
  mutable std::vector<unsigned char> pixels_;
  mutable int width_ = 0, height_ = 0;
  mutable int penX_ = 0, penY_ = 0, rowHeight_ = 0;
  mutable int permanentPenX_ = 0, permanentPenY_ = 0, permanentRowHeight_ = 0;
  mutable std::unordered_map<uint32_t, Entry> entries_;
  mutable uint64_t revision_ = 1, layoutGeneration_ = 0;
  mutable uint64_t historyStart_ = 1;  // revisions after this one are all in rowChanges_
  mutable std::vector<RowChange> rowChanges_;

  // Made by Prepare, taken by the first lookup of each.
  mutable std::mutex preparedMutex_;
  mutable std::unordered_map<uint32_t, Rasterised> prepared_;
  mutable std::unordered_set<uint32_t> everPrepared_;
};

// Decodes UTF-8; invalid bytes become U+FFFD.
std::vector<uint32_t> DecodeUtf8(const std::string& text);

}  // namespace backend
