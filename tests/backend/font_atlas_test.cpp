/*
 * Exercises a glyph atlas that keeps distance fields for text and adds fallback glyphs when they
 * are first asked for. The tests follow a glyph from GlyphFor through its texture box to the atlas
 * pixels. They watch the revision, which moves when a glyph is added, the row range
 * ChangedRowsSince derives from an older revision, and the layout generation, which moves when a
 * full atlas grows or makes room. Boxes are fractions of the atlas size, so after such a change
 * the tests ask for the glyph again and compare copied pixels, not old boxes.
 */
#include "backend/render/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/scene_loader.h"

namespace backend {
namespace {

std::string FontPath(const std::string& name) {
  return engine::Resources::AssetsDir() + "/fonts/" + name;
}

// maxHeight decides what happens when the atlas fills up: 4096 leaves room to grow past the
// starting 512 rows, while 512 forces glyphs to be dropped.
FontAtlas SmallAtlas(int maxHeight) {
  return FontAtlas(FontPath("DejaVuSans-Bold.ttf"), {FontPath("VL-Gothic-Regular.ttf")}, maxHeight);
}

// Equal boxes draw the same piece of the atlas, which is how the tests recognise a codepoint shown
// as the replacement glyph.
bool SameBox(const Glyph& a, const Glyph& b) {
  return a.uvMin == b.uvMin && a.uvMax == b.uvMax;
}

// The atlas pixels under a glyph's texture box, row by row.
std::vector<unsigned char> PixelsOf(const FontAtlas& atlas, const Glyph& glyph) {
  // Adding 0.5 before the cast rounds to the nearest texel, so a product of 36.9999 gives column
  // 37 and not 36.
  int x0 = int(glyph.uvMin.x * atlas.width() + 0.5f), x1 = int(glyph.uvMax.x * atlas.width() + 0.5f);
  // The vertical coordinate is flipped: uvMax.y names the smaller row. With the two swapped, the
  // loop below would run zero times for a real glyph.
  int y0 = int(glyph.uvMax.y * atlas.height() + 0.5f), y1 = int(glyph.uvMin.y * atlas.height() + 0.5f);
  std::vector<unsigned char> out;
  for (int y = y0; y < y1; ++y)
    out.insert(out.end(), atlas.pixels().begin() + y * atlas.width() + x0,
               atlas.pixels().begin() + y * atlas.width() + x1);
  return out;
}

// Whether the glyph's distance field reaches inside the outline somewhere, i.e. it draws something.
bool HasInk(const FontAtlas& atlas, const Glyph& glyph) {
  std::vector<unsigned char> pixels = PixelsOf(atlas, glyph);
  // edgeValue is a fraction, so it is scaled to the 0 to 255 range of the pixels. The empty check
  // must come first, since max_element of an empty range returns its end, which cannot be
  // dereferenced.
  return !pixels.empty() && *std::max_element(pixels.begin(), pixels.end()) > atlas.edgeValue() * 255;
}

// CJK ideographs the fallback font has, in codepoint order.
std::vector<uint32_t> Ideographs(const FontAtlas& atlas, size_t count) {
  std::vector<uint32_t> out;
  // The result is shorter than count if the range runs out of covered codepoints.
  for (uint32_t c = 0x4E00; c < 0x9FFF && out.size() < count; ++c)
    if (atlas.Covers(c)) out.push_back(c);
  return out;
}

TEST(FontAtlasTest, JapaneseTextLaysOutRealGlyphs) {
  const FontAtlas& font = FontAtlas::Default();
  const std::string text = "経験値が足りないよ!";
  const Glyph& question = font.GlyphFor('?');
  const Glyph& replacement = font.GlyphFor(0xFFFD);
  for (uint32_t c : DecodeUtf8(text)) {
    SCOPED_TRACE(c);
    EXPECT_TRUE(font.Covers(c));
    const Glyph& glyph = font.GlyphFor(c);
    // The final '!' is below 128 and gets the lower bound; the Japanese characters must advance by
    // more than 0.6.
    EXPECT_GT(glyph.advance, c < 128 ? 0.2f : 0.6f);
    EXPECT_GT(glyph.size.x, 0);
    EXPECT_FALSE(SameBox(glyph, question));
    EXPECT_FALSE(SameBox(glyph, replacement));
    EXPECT_TRUE(HasInk(font, glyph));
  }
  std::vector<PlacedGlyph> placed;
  font.Layout(text, 0, 0, placed);
  // One quad per codepoint, not per byte: nine three-byte characters and one ASCII character make
  // 28 bytes but 10 glyphs.
  ASSERT_EQ(placed.size(), 10u);
  for (size_t i = 1; i < placed.size(); ++i) {
    EXPECT_GT(placed[i].min.x, placed[i - 1].min.x);
    EXPECT_FALSE(placed[i].uvMin == placed[i - 1].uvMin);
  }
  // Full-width kana are about one em wide: wider than a Latin letter, narrower than two.
  float kana = font.GlyphFor(0x304C).advance, letter = font.GlyphFor('a').advance;
  EXPECT_GT(kana, letter);
  EXPECT_LT(kana, 2 * letter);
  EXPECT_NEAR(font.Measure(text), placed.back().max.x - placed.front().min.x, 0.3f);
}

TEST(FontAtlasTest, StartsWithoutTheFallbackRangesAndAddsAGlyphWhenAskedFor) {
  FontAtlas atlas = SmallAtlas(4096);
  EXPECT_EQ(atlas.height(), 512);
  uint64_t revision = atlas.revision();
  std::vector<unsigned char> before = atlas.pixels();
  // The reference stays in use below, which works because nothing in this test makes the atlas
  // grow or drop glyphs.
  const Glyph& glyph = atlas.GlyphFor(0x7D4C);  // 経
  EXPECT_GT(atlas.revision(), revision);
  ASSERT_TRUE(HasInk(atlas, glyph));
  int firstRow = 0, endRow = 0;
  ASSERT_TRUE(atlas.ChangedRowsSince(revision, firstRow, endRow));
  EXPECT_LE(firstRow, int(glyph.uvMax.y * atlas.height() + 0.5f));
  EXPECT_GE(endRow, int(glyph.uvMin.y * atlas.height() + 0.5f));
  // Rows outside the reported range did not change.
  for (int y = 0; y < atlas.height(); ++y) {
    // firstRow is inclusive and endRow exclusive, matching the half-open rows of a glyph box.
    if (y >= firstRow && y < endRow) continue;
    ASSERT_TRUE(std::equal(before.begin() + y * atlas.width(), before.begin() + (y + 1) * atlas.width(),
                           atlas.pixels().begin() + y * atlas.width()))
        << "row " << y;
  }
  // Asking again neither rasterises nor moves it.
  revision = atlas.revision();
  EXPECT_TRUE(SameBox(atlas.GlyphFor(0x7D4C), glyph));
  EXPECT_EQ(atlas.revision(), revision);
  // An up-to-date revision is still answered with true; the empty range says there is nothing to
  // upload.
  ASSERT_TRUE(atlas.ChangedRowsSince(revision, firstRow, endRow));
  EXPECT_EQ(firstRow, endRow);
}

TEST(FontAtlasTest, GrowsWhenFullAndEarlierGlyphsStayUsable) {
  FontAtlas atlas = SmallAtlas(4096);
  const Glyph& first = atlas.GlyphFor(0x7D4C);
  // The pixels are copied before the atlas fills, because growth changes its height and with it
  // the fractions in each box.
  std::vector<unsigned char> firstPixels = PixelsOf(atlas, first);
  std::vector<unsigned char> letter = PixelsOf(atlas, atlas.GlyphFor('A'));
  uint64_t generation = atlas.layoutGeneration(), revision = atlas.revision();
  for (uint32_t c : Ideographs(atlas, 200)) atlas.GlyphFor(c);
  EXPECT_GT(atlas.height(), 512);
  EXPECT_GT(atlas.layoutGeneration(), generation);
  int firstRow = 0, endRow = 0;
  // A revision from before the growth has no usable row range, so false tells the caller that a
  // partial update is not enough.
  EXPECT_FALSE(atlas.ChangedRowsSince(revision, firstRow, endRow));
  EXPECT_EQ(PixelsOf(atlas, atlas.GlyphFor(0x7D4C)), firstPixels);
  EXPECT_EQ(PixelsOf(atlas, atlas.GlyphFor('A')), letter);
}

TEST(FontAtlasTest, FullAtlasAtItsLimitMakesRoomAndAGlyphAddedLaterIsUsable) {
  // The limit equals the starting height, so 400 ideographs cannot be met by growing.
  FontAtlas atlas = SmallAtlas(512);
  std::vector<uint32_t> ideographs = Ideographs(atlas, 400);
  const Glyph& first = atlas.GlyphFor(ideographs[0]);
  std::vector<unsigned char> firstPixels = PixelsOf(atlas, first);
  std::vector<unsigned char> letter = PixelsOf(atlas, atlas.GlyphFor('W'));
  uint64_t generation = atlas.layoutGeneration();
  for (uint32_t c : ideographs) {
    const Glyph& glyph = atlas.GlyphFor(c);
    // Each glyph is checked before the next request, since that request may drop it to make room.
    ASSERT_TRUE(HasInk(atlas, glyph)) << c;
  }
  EXPECT_EQ(atlas.height(), 512);
  EXPECT_GT(atlas.layoutGeneration(), generation);
  // Glyphs dropped to make room come back with the same drawing.
  EXPECT_EQ(PixelsOf(atlas, atlas.GlyphFor('W')), letter);
  EXPECT_EQ(PixelsOf(atlas, atlas.GlyphFor(ideographs[0])), firstPixels);
  // A text laid out after the rebuild points at its own glyphs.
  std::vector<PlacedGlyph> placed;
  atlas.Layout("足りない", -1, 1, placed);
  ASSERT_EQ(placed.size(), 4u);
  for (uint32_t c : DecodeUtf8("足りない")) EXPECT_TRUE(HasInk(atlas, atlas.GlyphFor(c)));
}

TEST(FontAtlasTest, CodepointsNoFontHasShowTheReplacementGlyph) {
  FontAtlas atlas = SmallAtlas(4096);
  EXPECT_FALSE(atlas.Covers(0x10FFFD));
  uint64_t revision = atlas.revision();
  const Glyph& glyph = atlas.GlyphFor(0x10FFFD);
  EXPECT_TRUE(SameBox(glyph, atlas.GlyphFor(0xFFFD)));
  EXPECT_GT(glyph.advance, 0);
  // Neither the unknown codepoint nor U+FFFD added pixels, so the replacement was already in the
  // atlas when the revision was read.
  EXPECT_EQ(atlas.revision(), revision);
}

TEST(FontAtlasTest, WithoutAFallbackJapaneseIsReplaced) {
  FontAtlas atlas(FontPath("DejaVuSans-Bold.ttf"));
  EXPECT_FALSE(atlas.Covers(0x7D4C));
  EXPECT_TRUE(SameBox(atlas.GlyphFor(0x7D4C), atlas.GlyphFor(0xFFFD)));
}

// Glyphs made ahead on another thread, while the atlas is in use there, end up exactly as those made on
// first use: same pixels, boxes and advances; past the cap, the rest are made on first use as before.
TEST(FontAtlasTest, GlyphsPreparedOnAnotherThreadMatchThoseMadeOnFirstUse) {
  std::string many;
  for (uint32_t c = 0x4E00; c < 0x4E00 + FontAtlas::kMaxPrepared + 20; ++c) {  // CJK ideographs, past the cap
    // Three-byte UTF-8, valid for this range: the top 4 bits, then 6, then 6. For 0x4E00 that
    // gives E4 B8 80.
    many += char(0xE0 | (c >> 12));
    many += char(0x80 | ((c >> 6) & 0x3F));
    many += char(0x80 | (c & 0x3F));
  }
  const std::string texts[] = {"Level 3 スピード", "経験値 +5\n0123456789/", many};
  FontAtlas prepared = SmallAtlas(4096);
  FontAtlas plain = SmallAtlas(4096);
  std::thread preparing([&] {
    for (const std::string& text : texts) prepared.Prepare(text);
  });
  std::vector<PlacedGlyph> duringPreparation;
  prepared.Layout("AB", 0, 0, duringPreparation);  // the atlas goes on being used meanwhile
  preparing.join();
  for (const std::string& text : texts) {
    std::vector<PlacedGlyph> a, b;
    // The plain atlas is asked for "AB" too, so both atlases see the same requests. Clearing b
    // keeps those two quads out of the size comparison below.
    plain.Layout("AB", 0, 0, b);
    b.clear();
    prepared.Layout(text, 0, 0, a);
    plain.Layout(text, 0, 0, b);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(a[i].min, b[i].min) << i;
      EXPECT_EQ(a[i].max, b[i].max) << i;
      // Exact equality of boxes also requires both atlases to have placed their glyphs in the same
      // spots, not just drawn them alike.
      EXPECT_EQ(a[i].uvMin, b[i].uvMin) << i;
      EXPECT_EQ(a[i].uvMax, b[i].uvMax) << i;
    }
    EXPECT_FLOAT_EQ(prepared.Measure(text), plain.Measure(text));
  }
  ASSERT_EQ(prepared.height(), plain.height());
  EXPECT_TRUE(prepared.pixels() == plain.pixels()) << "the distance fields differ";
}

}  // namespace
}  // namespace backend
