/*
 * Keeps a distance-field picture of glyphs that fills as text asks for them, and turns text into
 * boxes on lines one unit high. Layout and Measure go through GlyphFor, which has Add bring in a
 * glyph that is not there; Add takes the bitmap Prepare left or rasterises one, and packs it with
 * Place, growing or emptying the atlas when it is full. Revisions and row spans let a copy of the
 * pixels catch up through ChangedRowsSince. Prepare touches only mutex-guarded collections and the
 * unchanging faces, so it can run beside the lookups, which change unguarded state and need a
 * single thread.
 */
#include "backend/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <stdexcept>

#include "backend/render/font_files.h"
#include "backend/render/mapped_file.h"
#include "platform/log/log.h"
#include "platform/trace/trace.h"

namespace backend {
namespace {

constexpr float kGlyphPixels = 48;  // rasterised line height
// Pixels of field kept around a glyph: the value falls from 160 on the outline to 160 - 6 * 20 =
// 40 at the border.
constexpr int kPadding = 6;
constexpr unsigned char kOnEdge = 160;
constexpr float kPixelDistanceScale = 20;  // distance values per pixel
constexpr int kInitialWidth = 1024;
constexpr int kInitialHeight = 512;
constexpr size_t kMaxRowChanges = 256;

}  // namespace

// `info` points into the bytes of `data`, so the mapping has to live as long as the face is used.
struct FontAtlas::Face {
  MappedFile data;
  stbtt_fontinfo info{};
  float scale = 1;  // font units to atlas pixels

  bool Open(const std::string& path) {
    data = MappedFile(path);
    if (data.empty()) return false;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    return offset >= 0 && stbtt_InitFont(&info, data.data(), offset) != 0;
  }
};

// The lead byte tells how many bytes follow and gives the top bits: C3 A9 gives 3, then 3 << 6 |
// 0x29 = 0xE9. A malformed or cut-off sequence gives U+FFFD and steps one byte, so a newline after
// a broken lead byte still counts.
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

FontAtlas::FontAtlas(const std::string& ttfPath, const std::vector<std::string>& fallbackPaths, int maxHeight)
    : maxHeight_(std::max(maxHeight, kInitialHeight)) {
  engine::TraceSpan span("font", ttfPath, "render");
  auto main = std::make_unique<Face>();
  if (!main->Open(ttfPath)) throw std::runtime_error(ttfPath + ": cannot read the font");
  main->scale = stbtt_ScaleForPixelHeight(&main->info, kGlyphPixels);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(&main->info, &ascent, &descent, &gap);
  ascent_ = ascent * main->scale / kGlyphPixels;
  descent_ = descent * main->scale / kGlyphPixels;
  edge_ = kOnEdge / 255.0f;
  // Change of the 0..1 field value over one line height: 20 * 48 / 255, about 3.76.
  distancePerLine_ = kPixelDistanceScale * kGlyphPixels / 255.0f;
  // Fallback fonts share the main font's em size, so that their glyphs sit in the same line.
  float emPixels = main->scale / stbtt_ScaleForMappingEmToPixels(&main->info, 1.0f);
  faces_.push_back(std::move(main));
  for (const std::string& path : fallbackPaths) {
    auto face = std::make_unique<Face>();
    if (!face->Open(path)) {
      engine::Log::Warning(path + ": cannot read the fallback font; its characters show as replacements");
      continue;
    }
    face->scale = stbtt_ScaleForMappingEmToPixels(&face->info, emPixels);
    faces_.push_back(std::move(face));
  }

  width_ = kInitialWidth;
  height_ = kInitialHeight;
  pixels_.assign(size_t(width_) * height_, 0);
  // Only the replacement glyph up front: every other glyph is rasterised the first time it is asked
  // for, which keeps the distance fields of unused letters out of the start-up.
  fallbackCodepoint_ = FaceFor(0xFFFD) ? 0xFFFD : '?';
  // Being permanent, this glyph is never marked missing or dropped, which GlyphFor relies on when
  // it falls back to it. The pen saved below is where DropOnDemandGlyphs starts packing again.
  Add(fallbackCodepoint_, true);
  permanentPenX_ = penX_;
  permanentPenY_ = penY_;
  permanentRowHeight_ = rowHeight_;
  // The finished start-up picture is revision 1 without history, so a copy at revision 0 is told
  // to take the whole atlas.
  revision_ = 1;
  historyStart_ = 1;
  rowChanges_.clear();
}

FontAtlas::~FontAtlas() = default;

// Built at the first call, with other threads' first calls waiting for it. An unreadable main font
// throws, and the next call tries again.
const FontAtlas& FontAtlas::Default() {
  static const FontAtlas font(FontFiles::Locate("DejaVuSans-Bold.ttf"),
                              {FontFiles::Locate("VL-Gothic-Regular.ttf")});
  return font;
}

// The main font comes first, then the fallbacks in the order given; glyph index 0 means the font
// lacks the character.
const FontAtlas::Face* FontAtlas::FaceFor(uint32_t codepoint) const {
  for (const auto& face : faces_)
    if (stbtt_FindGlyphIndex(&face->info, int(codepoint)) != 0) return face.get();
  return nullptr;
}

bool FontAtlas::Covers(uint32_t codepoint) const {
  return FaceFor(codepoint) != nullptr;
}

// Bitmap rows run downwards and glyph boxes upwards, so uvMin takes the bottom row and uvMax the
// top one. The result depends on the atlas height and goes stale when that changes.
void FontAtlas::SetUv(Entry& entry) const {
  entry.glyph.uvMin = {float(entry.x) / width_, float(entry.y + entry.h) / height_};
  entry.glyph.uvMax = {float(entry.x + entry.w) / width_, float(entry.y) / height_};
}

// With the history full, the oldest change is forgotten and its revision becomes the start: if
// change 2 goes, a copy at 2 already has it and can still catch up, but a copy at 1 cannot.
void FontAtlas::NoteChange(int firstRow, int endRow) const {
  ++revision_;
  if (rowChanges_.size() >= kMaxRowChanges) {
    historyStart_ = rowChanges_.front().revision;
    rowChanges_.erase(rowChanges_.begin());
  }
  rowChanges_.push_back({revision_, firstRow, endRow});
}

// For changes that make earlier texture coordinates wrong: older copies have to take everything,
// and the new generation makes Layout go over its text again.
void FontAtlas::NoteMove() const {
  ++revision_;
  ++layoutGeneration_;
  historyStart_ = revision_;
  rowChanges_.clear();
}

// False means the copy is too old and needs the whole atlas; true with an empty range means it is
// current. Otherwise the range spans all later changes: rows 0 to 60 and 61 to 120 give 0 to 120,
// end exclusive.
bool FontAtlas::ChangedRowsSince(uint64_t since, int& firstRow, int& endRow) const {
  firstRow = endRow = 0;
  if (since >= revision_) return true;
  if (since < historyStart_) return false;
  bool any = false;
  for (const RowChange& change : rowChanges_) {
    if (change.revision <= since) continue;
    firstRow = any ? std::min(firstRow, change.firstRow) : change.firstRow;
    endRow = any ? std::max(endRow, change.endRow) : change.endRow;
    any = true;
  }
  return true;
}

// Packs in rows from left to right with a pixel between glyphs. At pen 1000 a glyph 40 wide passes
// 1024, so it starts a new row. That move stays even when the height then fails, and a retry after
// Grow goes on from there.
bool FontAtlas::Place(int w, int h, int& x, int& y) const {
  if (w > width_) return false;
  if (penX_ + w > width_) {
    penX_ = 0;
    penY_ += rowHeight_ + 1;
    rowHeight_ = 0;
  }
  if (penY_ + h > height_) return false;
  x = penX_;
  y = penY_;
  penX_ += w + 1;
  rowHeight_ = std::max(rowHeight_, h);
  return true;
}

// The width stays, so existing pixels keep their offsets and the new rows are appended as zeros.
// Only the vertical texture coordinates change: from 512 to 1024 rows they halve.
void FontAtlas::Grow() const {
  height_ = std::min(height_ * 2, maxHeight_);
  pixels_.resize(size_t(width_) * height_, 0);
  for (auto& [codepoint, entry] : entries_)
    if (entry.resident) SetUv(entry);
  NoteMove();
}

// Entries are kept but no longer resident, so GlyphFor adds them again when next asked.
void FontAtlas::DropOnDemandGlyphs() const {
  for (auto& [codepoint, entry] : entries_)
    if (!entry.permanent) entry.resident = false;
  // Clear the freed space, so that filtering at the edge of a new glyph never picks up an old one.
  for (int y = permanentPenY_; y < permanentPenY_ + permanentRowHeight_ && y < height_; ++y)
    std::fill(pixels_.begin() + std::ptrdiff_t(size_t(y) * width_ + permanentPenX_),
              pixels_.begin() + std::ptrdiff_t(size_t(y + 1) * width_), 0);
  size_t freeStart = std::min(pixels_.size(), size_t(permanentPenY_ + permanentRowHeight_) * width_);
  std::fill(pixels_.begin() + std::ptrdiff_t(freeStart), pixels_.end(), 0);
  penX_ = permanentPenX_;
  penY_ = permanentPenY_;
  rowHeight_ = permanentRowHeight_;
  NoteMove();
}

// A character no font has is remembered as missing, so later lookups skip the search. A glyph that
// finds no room keeps its advance and has no box to draw.
FontAtlas::Entry& FontAtlas::Add(uint32_t codepoint, bool permanent) const {
  Entry& entry = entries_[codepoint];
  entry.permanent = entry.permanent || permanent;
  const Face* face = FaceFor(codepoint);
  // The up-front set always takes the main font's drawing, even its placeholder for a missing one.
  if (!face && permanent) face = faces_.front().get();
  if (!face) {
    entry.missing = true;
    return entry;
  }
  int glyphIndex = stbtt_FindGlyphIndex(&face->info, int(codepoint));
  int advance, bearing;
  stbtt_GetGlyphHMetrics(&face->info, glyphIndex, &advance, &bearing);
  // A glyph coming back after a drop must not keep its old box.
  entry.glyph = Glyph{};
  entry.glyph.advance = advance * face->scale / kGlyphPixels;
  entry.resident = true;
  Rasterised glyph = TakeOrRasterise(codepoint, *face, glyphIndex);
  if (glyph.sdf.empty()) return entry;  // nothing to draw (a space)
  const int w = glyph.w, h = glyph.h, xoff = glyph.xoff, yoff = glyph.yoff;
  const unsigned char* sdf = glyph.sdf.data();
  int x = 0, y = 0;
  bool placed = Place(w, h, x, y);
  while (!placed && height_ < maxHeight_) {
    Grow();
    placed = Place(w, h, x, y);
  }
  if (!placed && !permanent) {
    DropOnDemandGlyphs();
    // The drop has just cleared this flag on the entry being added.
    entry.resident = true;
    placed = Place(w, h, x, y);
  }
  if (placed) {
    for (int row = 0; row < h; ++row)
      std::copy(sdf + row * w, sdf + (row + 1) * w, pixels_.begin() + size_t(y + row) * width_ + x);
    entry.x = x;
    entry.y = y;
    entry.w = w;
    entry.h = h;
    SetUv(entry);
    // The rasteriser measures down from the baseline to the bitmap's top; this wants the bottom
    // edge, upwards, in lines. With yoff -40 and h 52 the bottom is -12 / 48 = -0.25.
    entry.glyph.offset = {xoff / kGlyphPixels, -(yoff + h) / kGlyphPixels};
    entry.glyph.size = {w / kGlyphPixels, h / kGlyphPixels};
    NoteChange(y, y + h);
  }
  return entry;
}

FontAtlas::Rasterised FontAtlas::Rasterise(const Face& face, int glyphIndex) const {
  engine::TraceSpan span("glyph", "render");
  Rasterised out;
  unsigned char* sdf = stbtt_GetGlyphSDF(&face.info, face.scale, glyphIndex, kPadding, kOnEdge,
                                         kPixelDistanceScale, &out.w, &out.h, &out.xoff, &out.yoff);
  if (!sdf) return out;
  out.sdf.assign(sdf, sdf + size_t(out.w) * out.h);
  stbtt_FreeSDF(sdf, nullptr);
  return out;
}

// A prepared bitmap is handed over once; after a drop the glyph is rasterised anew. The lock
// covers just the lookup, not the slow rasterising.
FontAtlas::Rasterised FontAtlas::TakeOrRasterise(uint32_t codepoint, const Face& face, int glyphIndex) const {
  {
    std::lock_guard lock(preparedMutex_);
    auto found = prepared_.find(codepoint);
    if (found != prepared_.end()) {
      Rasterised glyph = std::move(found->second);
      prepared_.erase(found);
      return glyph;
    }
  }
  return Rasterise(face, glyphIndex);
}

// Rasterises ahead without placing anything. Each character is tried once, and the limit counts
// all those tried, even ones no font has.
void FontAtlas::Prepare(const std::string& text) const {
  engine::TraceSpan span("prepare glyphs", "render");
  for (uint32_t codepoint : DecodeUtf8(text)) {
    if (codepoint == '\n') continue;
    {
      std::lock_guard lock(preparedMutex_);
      if (everPrepared_.size() >= kMaxPrepared) return;
      if (!everPrepared_.insert(codepoint).second) continue;
    }
    const Face* face = FaceFor(codepoint);
    if (!face) continue;
    Rasterised glyph = Rasterise(*face, stbtt_FindGlyphIndex(&face->info, int(codepoint)));
    std::lock_guard lock(preparedMutex_);
    prepared_[codepoint] = std::move(glyph);
  }
}

// The reference is to the live entry: adding another glyph can change its texture coordinates or
// drop it from the atlas.
const Glyph& FontAtlas::GlyphFor(uint32_t codepoint) const {
  auto found = entries_.find(codepoint);
  const Entry* entry = found != entries_.end() ? &found->second : nullptr;
  if (!entry || (!entry->resident && !entry->missing)) entry = &Add(codepoint, false);
  if (entry->missing) return codepoint == fallbackCodepoint_ ? entry->glyph : GlyphFor(fallbackCodepoint_);
  return entry->glyph;
}

int FontAtlas::LineCount(const std::string& text) const {
  return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Width of the widest line in line heights. Measuring also brings the glyphs into the atlas, so it
// can move others.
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
  // Bring every glyph of the text into the atlas first; should that move glyphs (growth or a
  // rebuild), go over the text once more so that all its boxes come from the same atlas.
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t generation = layoutGeneration_;
    for (uint32_t c : codes)
      if (c != '\n') GlyphFor(c);
    if (generation == layoutGeneration_) break;
  }
  // Newlines survive decoding even in malformed text, so this count matches the lines found in
  // `codes`. For two lines, a centred block has its top at 1 and a block above the anchor at 2.
  int lines = LineCount(text);
  // Top of the block relative to the anchor; lines are one unit apart.
  float top = vertical == 1 ? 0.0f : vertical == 0 ? lines / 2.0f : float(lines);
  size_t start = 0;
  for (int line = 0; line < lines; ++line) {
    size_t end = start;
    float width = 0;
    while (end < codes.size() && codes[end] != '\n') width += GlyphFor(codes[end++]).advance;
    // -1 starts the line at the anchor, 0 centres it, and other values end it there; each line is
    // aligned by its own width.
    float penX = horizontal == -1 ? 0.0f : horizontal == 0 ? -width / 2 : -width;
    // Baseline so that ascent and descent sit evenly in the unit line.
    float baseline = top - line - (1 - (ascent_ - descent_)) / 2 - ascent_;
    for (size_t i = start; i < end; ++i) {
      const Glyph& glyph = GlyphFor(codes[i]);
      // Spaces have no box and only move the pen.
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
