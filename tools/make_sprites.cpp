// Draws the game's sprites (cursor hands, tap ring, resource icons, result pictures, joystick, UI
// shapes and particle pictures) and writes them as PNG files under assets/sprites.
//
//   make_sprites [--out DIR]
//   make_sprites --icons DIR   (the application icon of the desktop entry, every size and SVG)
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "platform/scene/scene_loader.h"

namespace {

// Coordinates are in picture pixels with x to the right and y downwards, because row 0 of a
// `Picture` is its top row.
struct V2 {
  float x, y;
};
V2 operator-(V2 a, V2 b) {
  return {a.x - b.x, a.y - b.y};
}
V2 operator+(V2 a, V2 b) {
  return {a.x + b.x, a.y + b.y};
}
V2 operator*(V2 a, float s) {
  return {a.x * s, a.y * s};
}
float Dot(V2 a, V2 b) {
  return a.x * b.x + a.y * b.y;
}
float Length(V2 a) {
  return std::sqrt(Dot(a, a));
}

// Straight alpha: the colour channels are not multiplied by `a`. The nominal range is 0 to 1, and
// `Save` clamps whatever lies outside it.
struct Rgba {
  float r, g, b, a;
};
// Reads 0xRRGGBB and ignores higher bits, so opacity has to come through `alpha`. For 0xf5b82e the
// red byte is 0xf5 = 245, giving r = 0.96.
Rgba Hex(unsigned value, float alpha = 1) {
  return {((value >> 16) & 255) / 255.0f, ((value >> 8) & 255) / 255.0f, (value & 255) / 255.0f, alpha};
}

// Signed distance in pixels: negative inside.
using Shape = std::function<float(V2)>;

Shape Circle(V2 centre, float radius) {
  return [=](V2 p) { return Length(p - centre) - radius; };
}
// Scales the point to a unit circle and the result back by the smaller radius, which puts the edge
// in the right place but only approximates distances away from it. With radii 44 and 36, a point 5
// px past the long end yields (49/44 - 1) * 36 = 4.1, so growing the ellipse by 5 adds about 6 px
// there and 5 px at the short end.
Shape Ellipse(V2 centre, float rx, float ry) {
  return [=](V2 p) {
    V2 q{(p.x - centre.x) / rx, (p.y - centre.y) / ry};
    return (Length(q) - 1) * std::min(rx, ry);
  };
}
// Measures from a core box shrunk by `radius`, then subtracts the radius, which rounds the corners
// without changing the outer size. With half {34, 30} and radius 16, a point 34 px right of the
// centre gives d = {16, -14}, an outside length of 16, and 16 - 16 = 0: exactly on the edge.
Shape RoundedBox(V2 centre, V2 half, float radius) {
  return [=](V2 p) {
    V2 d{std::abs(p.x - centre.x) - half.x + radius, std::abs(p.y - centre.y) - half.y + radius};
    V2 outside{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
  };
}
// The rounded ends reach `radius` beyond `a` and `b`. The two points must differ, since the
// projection divides by their squared distance.
Shape Capsule(V2 a, V2 b, float radius) {
  return [=](V2 p) {
    V2 pa = p - a, ba = b - a;
    // Position of the nearest point along the segment, clamped to 0..1 so that points past an end
    // measure to that end.
    float h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0f, 1.0f);
    return Length(pa - ba * h) - radius;
  };
}
// Takes the smallest squared distance to an edge, with the sign from a crossing count, so either
// winding and concave outlines work. The last corner joins the first by itself. The list must not
// be empty, and neighbouring corners must differ because the edge length is a divisor.
Shape Polygon(std::vector<V2> points) {
  return [points](V2 p) {
    float d = Dot(p - points[0], p - points[0]);
    float sign = 1;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
      V2 e = points[j] - points[i], w = p - points[i];
      V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
      d = std::min(d, Dot(b, b));
      // Tests whether this edge crosses the horizontal line through `p` on one particular side of
      // it. Using >= at one end and < at the other counts a corner shared by two edges once. Every
      // crossing flips the sign, so an odd number means inside.
      bool c1 = p.y >= points[i].y, c2 = p.y<points[j].y, c3 = e.x * w.y> e.y * w.x;
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
  };
}
// Alternates outer and inner corners, beginning at the top: -pi/2 points upwards as y grows down.
// Five points make ten corners 36 degrees apart. `turn` is in radians and turns the star clockwise
// on screen.
Shape Star(V2 centre, float outer, float inner, int points, float turn = 0) {
  std::vector<V2> corners;
  for (int i = 0; i < points * 2; ++i) {
    float angle = turn + 3.14159265f * i / points - 3.14159265f / 2;
    float radius = i % 2 ? inner : outer;
    corners.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
  }
  return Polygon(corners);
}
// The nearer surface wins. The operands are captured by value, so the result stays valid after the
// caller's shapes are gone.
Shape Union(Shape a, Shape b) {
  return [=](V2 p) { return std::min(a(p), b(p)); };
}
// A point is inside when both distances are negative, hence the larger of the two.
Shape Intersect(Shape a, Shape b) {
  return [=](V2 p) { return std::max(a(p), b(p)); };
}
// Moves the edge outwards by `amount`. Around a convex corner the points at equal distance form an
// arc, so growing a polygon also rounds its corners.
Shape Grow(Shape a, float amount) {
  return [=](V2 p) { return a(p) - amount; };
}
// `radius` is the middle of the band, which extends half of `width` to either side: radius 110 and
// width 14 cover 103 to 117.
Shape Ring(V2 centre, float radius, float width) {
  return [=](V2 p) { return std::abs(Length(p - centre) - radius) - width / 2; };
}

// A canvas that starts fully transparent. Calls paint over what is already there, so their order
// is the stacking order from back to front.
class Picture {
 public:
  Picture(int width, int height)
      : width_(width), height_(height), pixels_(size_t(width) * height, {0, 0, 0, 0}) {}

  // Paints `colour` where the shape covers the pixel (antialiased over one pixel), optionally with a
  // vertical gradient from `colour` at the top to `bottom` at the bottom.
  void Fill(const Shape& shape, Rgba colour, const Rgba* bottom = nullptr) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        // Samples the distance at the pixel's centre: -0.5 or less covers it fully, 0 covers half,
        // and 0.5 or more leaves it untouched. This holds only while the shape returns distances
        // in pixels of this picture.
        float coverage = std::clamp(0.5f - shape({x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
        if (coverage <= 0) continue;
        Rgba c = colour;
        if (bottom) {
          // The gradient runs over the height of the picture, not of the shape, so a small shape
          // shows just a part of it. The height must be above 1 when a gradient is given, as
          // height - 1 is the divisor.
          float t = float(y) / float(height_ - 1);
          c = {colour.r + (bottom->r - colour.r) * t, colour.g + (bottom->g - colour.g) * t,
               colour.b + (bottom->b - colour.b) * t, colour.a + (bottom->a - colour.a) * t};
        }
        Blend(x, y, c, coverage);
      }
  }
  void Fill(const Shape& shape, Rgba top, Rgba bottom) { Fill(shape, top, &bottom); }
  // A fill with a dark outline of `width` pixels around it.
  void Outlined(const Shape& shape, Rgba colour, Rgba outline, float width) {
    // The grown silhouette goes down first and the fill covers its middle. The outline thus lies
    // wholly outside the shape and needs `width` extra pixels of room in the picture; a
    // translucent fill would let the outline colour show through.
    Fill(Grow(shape, width), outline);
    Fill(shape, colour);
  }
  // Radial falloff from opaque at the centre to clear at `radius`.
  void Glow(V2 centre, float radius, Rgba colour, float power = 2) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        float d = Length(V2{x + 0.5f, y + 0.5f} - centre) / radius;
        // Also keeps the base of `pow` positive. A higher power narrows the bright core: halfway
        // out, power 2 leaves 0.25 of the opacity and power 3 leaves 0.125.
        if (d >= 1) continue;
        Blend(x, y, colour, std::pow(1 - d, power));
      }
  }
  // Source-over compositing on straight alpha. White at coverage 0.5 over opaque black gives a =
  // 0.5, outA = 1 and channels of 0.5. The position is not checked here, so callers must stay
  // within the picture.
  void Blend(int x, int y, Rgba c, float coverage) {
    Rgba& dst = pixels_[size_t(y) * width_ + x];
    float a = c.a * coverage;
    float outA = a + dst.a * (1 - a);
    // Nothing on either side, so there is no colour to compute and the division by `outA` has to
    // be skipped.
    if (outA <= 0) return;
    dst.r = (c.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (c.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (c.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
  }
  // Text centred on `centre`, `pixelHeight` tall (smaller when it would be wider than `maxWidth`), with
  // an outline.
  void Text(const stbtt_fontinfo& font, const std::string& text, V2 centre, float pixelHeight, Rgba colour,
            Rgba outline, int outlineWidth, float maxWidth) {
    // From here on, font units become pixels by multiplying with `scale`. The text is walked byte
    // by byte with each byte taken as a code point, so it should be plain ASCII.
    float scale = stbtt_ScaleForPixelHeight(&font, pixelHeight);
    float unscaledWidth = 0;
    for (char c : text) {
      int advance, bearing;
      stbtt_GetCodepointHMetrics(&font, c, &advance, &bearing);
      unscaledWidth += advance;
    }
    // The fit test adds up plain advances without kerning. An empty text has width 0, which cannot
    // exceed a positive `maxWidth`, so the division is not reached.
    if (unscaledWidth * scale > maxWidth) scale = maxWidth / unscaledWidth;
    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&font, &ascent, &descent, &gap);
    // Measured again at the final scale, now with kerning, because centring must use the same
    // steps that the pen takes in `draw`.
    float textWidth = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      int advance, bearing;
      stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
      textWidth += advance * scale;
      if (i + 1 < text.size())
        textWidth += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
    }
    // `descent` is negative, so this puts the middle of the ascent-to-descent span on `centre.y`.
    // With 60 px up and -14 px down the baseline sits 23 px below the centre, and the text spans
    // 37 px either way.
    float baseline = centre.y + (ascent + descent) * scale / 2;
    // Stamps the whole string once, shifted by dx and dy, so the outline and the fill share a
    // single layout.
    auto draw = [&](float dx, float dy, Rgba c) {
      float penX = centre.x - textWidth / 2 + dx;
      for (size_t i = 0; i < text.size(); ++i) {
        int w, h, xoff, yoff;
        unsigned char* bitmap = stbtt_GetCodepointBitmap(&font, scale, scale, text[i], &w, &h, &xoff, &yoff);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // The pen keeps its fraction and is rounded only for placing a glyph, so rounding
            // errors do not add up along the string. `xoff` and `yoff` lead from the pen on the
            // baseline to the bitmap's top left corner.
            int px = int(std::lround(penX)) + xoff + x, py = int(std::lround(baseline + dy)) + yoff + y;
            // Clips glyphs that reach over the border, which `Blend` relies on its callers to do.
            if (px < 0 || py < 0 || px >= width_ || py >= height_ || !bitmap[y * w + x]) continue;
            Blend(px, py, c, bitmap[y * w + x] / 255.0f);
          }
        stbtt_FreeBitmap(bitmap, nullptr);
        int advance, bearing;
        stbtt_GetCodepointHMetrics(&font, text[i], &advance, &bearing);
        penX += advance * scale;
        if (i + 1 < text.size()) penX += stbtt_GetCodepointKernAdvance(&font, text[i], text[i + 1]) * scale;
      }
    };
    // Builds the outline from sixteen copies, 22.5 degrees apart, on a circle of radius
    // `outlineWidth`. A width of 0 draws none.
    for (int angle = 0; angle < 16 && outlineWidth > 0; ++angle) {
      float a = angle * 3.14159265f / 8;
      draw(std::cos(a) * outlineWidth, std::sin(a) * outlineWidth, outline);
    }
    // Last, so that it covers the inner parts of the outline copies.
    draw(0, 0, colour);
  }

  // Returns false when the PNG cannot be written. The target folder must exist already. PNG also
  // stores straight alpha, so the channels are only clamped and rounded: 0.5 * 255 = 127.5 becomes
  // 128.
  bool Save(const std::string& path) const {
    std::vector<unsigned char> bytes(pixels_.size() * 4);
    for (size_t i = 0; i < pixels_.size(); ++i) {
      const Rgba& p = pixels_[i];
      bytes[i * 4 + 0] = static_cast<unsigned char>(std::lround(std::clamp(p.r, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 1] = static_cast<unsigned char>(std::lround(std::clamp(p.g, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 2] = static_cast<unsigned char>(std::lround(std::clamp(p.b, 0.0f, 1.0f) * 255));
      bytes[i * 4 + 3] = static_cast<unsigned char>(std::lround(std::clamp(p.a, 0.0f, 1.0f) * 255));
    }
    return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
  }

 private:
  int width_, height_;
  // Row by row from the top: pixel (x, y) is at y * width_ + x.
  std::vector<Rgba> pixels_;
};

// The dark outline colour shared by many of the sprites.
const Rgba kInk = Hex(0x2b2233);
const Rgba kWhite = Hex(0xffffff);

// A pointing hand, index finger up; `pressed` bends the finger down as in a tap.
Picture Hand(bool pressed) {
  Picture picture(128, 160);
  // Only the fingertip moves, 20 px down; the other end stays at y = 96, so the pressed finger
  // looks shorter.
  float fingerTop = pressed ? 34 : 14;
  Shape palm = RoundedBox({68, 112}, {34, 30}, 16);
  Shape index = Capsule({52, fingerTop}, {52, 96}, 12);
  Shape middle = Capsule({74, 78}, {74, 100}, 11);
  Shape ring = Capsule({92, 84}, {92, 104}, 10);
  Shape little = Capsule({106, 92}, {106, 110}, 8.5f);
  Shape thumb = Capsule({30, 118}, {20, 96}, 10);
  Shape wrist = RoundedBox({70, 148}, {26, 10}, 4);
  // Joined into one shape before outlining, so the ink follows the outer silhouette and does not
  // cut across the palm where the parts overlap.
  Shape hand = Union(Union(Union(palm, index), Union(middle, ring)), Union(Union(little, thumb), wrist));
  // Grown by 6 against the outline's 5, so about one pixel of shadow remains visible around the
  // ink.
  picture.Fill(Grow(hand, 6), Hex(0x000000, 0.25f));  // soft drop shadow edge
  picture.Outlined(hand, kWhite, kInk, 5);
  // The union has no inner edges, so these small ink strokes on two of the fingers are added on
  // top.
  picture.Fill(Capsule({74, 82}, {74, 84}, 1.2f), kInk);
  picture.Fill(Capsule({92, 88}, {92, 90}, 1.2f), kInk);
  // Repeats the `wrist` box in blue as a cuff. It has to follow the white fill, which covers the
  // same area.
  picture.Fill(RoundedBox({70, 148}, {26, 10}, 4), Hex(0x5aa9e6));
  return picture;
}

Picture TapRing() {
  Picture picture(256, 256);
  picture.Fill(Ring({128, 128}, 110, 14), kWhite);
  picture.Fill(Ring({128, 128}, 92, 4), Hex(0xffffff, 0.6f));
  return picture;
}

// The radius stops 1 px short of the border so the antialiased rim is not cut off: size 64 gives
// radius 31.
Picture Disc(int size, Rgba colour) {
  Picture picture(size, size);
  picture.Fill(Circle({size / 2.0f, size / 2.0f}, size / 2.0f - 1), colour);
  return picture;
}

Picture Coin() {
  Picture p(128, 128);
  p.Outlined(Circle({64, 66}, 54), Hex(0xf5b82e), Hex(0x8a5a00), 5);
  // The inner face spans rows 24 to 108 of 128, so it shows the gradient from about 0.19 to 0.85
  // rather than the two pure end colours.
  p.Fill(Circle({64, 66}, 42), Hex(0xffd861), Hex(0xf0a020));
  p.Fill(Star({64, 68}, 28, 12, 5), Hex(0xfff3b0));
  p.Fill(Ellipse({44, 40}, 14, 8), Hex(0xffffff, 0.55f));
  return p;
}

Picture Meat() {
  Picture p(128, 128);
  // A shaft with two knobs at its end. It is painted before the meat, which then hides the upper
  // end of the shaft.
  Shape bone = Union(Capsule({36, 92}, {18, 110}, 7), Union(Circle({12, 106}, 9), Circle({22, 118}, 9)));
  p.Outlined(bone, Hex(0xfaf3e6), kInk, 4);
  Shape meat = Ellipse({74, 56}, 44, 36);
  p.Outlined(meat, Hex(0xc0503a), kInk, 5);
  p.Fill(Ellipse({78, 52}, 34, 26), Hex(0xe0704a), Hex(0xb04030));
  p.Fill(Ellipse({62, 38}, 14, 7), Hex(0xffffff, 0.45f));
  return p;
}

Picture Cabbage() {
  Picture p(128, 128);
  p.Outlined(Circle({64, 68}, 50), Hex(0x69b83a), Hex(0x1f4a14), 5);
  p.Fill(Circle({64, 70}, 40), Hex(0x9be06a), Hex(0x5aa830));
  for (int i = -1; i <= 1; ++i) p.Fill(Ring({64.0f + i * 22, 120}, 56, 3), Hex(0x3d7a22, 0.8f));
  // The intersection keeps just the part of the arc within 46 px of the cabbage's centre, 4 px
  // inside its edge.
  p.Fill(Intersect(Ring({64, 120}, 40, 3), Circle({64, 68}, 46)), Hex(0x3d7a22, 0.7f));
  p.Fill(Ellipse({48, 40}, 14, 8), Hex(0xffffff, 0.4f));
  return p;
}

Picture Carrot() {
  Picture p(128, 128);
  Shape leaves = Union(Capsule({64, 30}, {52, 8}, 7),
                       Union(Capsule({64, 30}, {70, 4}, 7), Capsule({64, 30}, {86, 12}, 6)));
  p.Outlined(leaves, Hex(0x4caf3a), kInk, 4);
  // The growth turns the triangle's sharp corners into round ones of radius 6.
  Shape body = Grow(Polygon({{40, 34}, {88, 34}, {66, 122}}), 6);
  p.Outlined(body, Hex(0xf57c1f), kInk, 5);
  for (float y : {56.0f, 76.0f, 96.0f}) p.Fill(Capsule({56, y}, {66, y + 2}, 1.6f), Hex(0xb54d0a));
  p.Fill(Ellipse({54, 46}, 8, 5), Hex(0xffffff, 0.4f));
  return p;
}

Picture Hamburger() {
  Picture p(128, 128);
  // The box covers y 18 to 62 and the ellipse starts at 18 with its centre at 60, so the cut
  // leaves a dome with a flat underside.
  Shape top = Intersect(Ellipse({64, 60}, 52, 42), RoundedBox({64, 40}, {56, 22}, 2));
  Shape all = Union(Union(top, RoundedBox({64, 70}, {54, 10}, 8)), RoundedBox({64, 96}, {50, 12}, 10));
  // One ink silhouette under all the layers. The 4 px gap between the lower two boxes (y 80 to 84)
  // closes because both grow by 5.
  p.Fill(Grow(all, 5), kInk);
  p.Fill(top, Hex(0xf2b24c), Hex(0xd98a2a));
  p.Fill(RoundedBox({64, 66}, {56, 6}, 5), Hex(0x6cc04a));
  p.Fill(RoundedBox({64, 77}, {52, 8}, 7), Hex(0x7a3e22));
  p.Fill(RoundedBox({64, 96}, {50, 12}, 10), Hex(0xe8a040), Hex(0xc97e28));
  for (V2 seed : {V2{44, 34}, V2{62, 28}, V2{80, 34}, V2{54, 46}, V2{74, 46}})
    p.Fill(Ellipse(seed, 4, 2.2f), Hex(0xfff4d0));
  return p;
}

Picture Banner(const stbtt_fontinfo& font, const std::string& text, Rgba top, Rgba bottom) {
  Picture p(640, 240);
  Shape ribbon = RoundedBox({320, 124}, {290, 78}, 36);
  p.Fill(Grow(ribbon, 8), Hex(0x000000, 0.3f));
  p.Outlined(ribbon, top, kWhite, 8);
  // Smaller than the ribbon by 8 px on every side, which leaves a rim of the plain `top` colour
  // between the white border and the gradient.
  p.Fill(RoundedBox({320, 124}, {282, 70}, 30), top, bottom);
  p.Fill(RoundedBox({320, 88}, {262, 24}, 20), Hex(0xffffff, 0.18f));
  p.Fill(Star({54, 40}, 30, 13, 5), Hex(0xffe066));
  p.Fill(Star({588, 40}, 30, 13, 5, 0.3f), Hex(0xffe066));
  // The limit of 500 px keeps long captions inside the 580 px wide ribbon by shrinking them.
  p.Text(font, text, {320, 126}, 74, kWhite, kInk, 5, 500);
  return p;
}

Picture JoystickBackground() {
  Picture p(256, 256);
  p.Fill(Circle({128, 128}, 122), Hex(0x000000, 0.22f));
  p.Fill(Ring({128, 128}, 118, 6), Hex(0xffffff, 0.75f));
  for (int i = 0; i < 4; ++i) {
    float a = i * 3.14159265f / 2;
    V2 tip{128 + std::cos(a) * 104, 128 + std::sin(a) * 104};
    // Perpendicular to the arrow's direction and 12 px long. For i = 0 the tip is (232, 128) and
    // the base corners are (216, 140) and (216, 116).
    V2 side{-std::sin(a) * 12, std::cos(a) * 12};
    V2 back{128 + std::cos(a) * 88, 128 + std::sin(a) * 88};
    p.Fill(Polygon({tip, back + side, back - side}), Hex(0xffffff, 0.6f));
  }
  return p;
}

Picture JoystickHandle() {
  Picture p(128, 128);
  // The shadow lies 6 px lower and is 2 px larger than the knob, so it shows mostly below it.
  p.Fill(Circle({64, 68}, 56), Hex(0x000000, 0.25f));
  p.Fill(Circle({64, 62}, 54), Hex(0xffffff), Hex(0xd8dde6));
  p.Fill(Ring({64, 62}, 52, 4), Hex(0xb0b8c8));
  return p;
}

Picture Panel() {
  Picture p(96, 96);
  // Leaves a 2 px clear margin. The corners take 24 px each, so 44 px of every side stay straight.
  p.Fill(RoundedBox({48, 48}, {46, 46}, 24), kWhite);
  return p;
}

Picture Soft() {
  Picture p(64, 64);
  p.Glow({32, 32}, 31, kWhite, 1.6f);
  return p;
}

Picture Spark() {
  Picture p(64, 64);
  p.Glow({32, 32}, 30, Hex(0xffffff, 0.6f), 3);
  p.Fill(Star({32, 32}, 30, 7, 4), kWhite);
  return p;
}

Picture Smoke() {
  Picture p(128, 128);
  // The four puffs overlap and their opacities combine through `Blend`: two layers of 0.5 give
  // 0.75, approaching 1 without passing it.
  for (V2 c : {V2{48, 70}, V2{80, 66}, V2{64, 48}, V2{64, 80}}) p.Glow(c, 44, Hex(0xffffff, 0.7f), 1.3f);
  return p;
}

Picture Angry() {
  Picture p(64, 64);
  // Strokes mirrored left to right about x = 32; `lower` repeats them mirrored top to bottom about
  // y = 32.
  Shape mark = Union(Union(Capsule({14, 22}, {26, 28}, 5), Capsule({22, 14}, {28, 26}, 5)),
                     Union(Capsule({50, 22}, {38, 28}, 5), Capsule({42, 14}, {36, 26}, 5)));
  Shape lower = Union(Union(Capsule({14, 42}, {26, 36}, 5), Capsule({22, 50}, {28, 38}, 5)),
                      Union(Capsule({50, 42}, {38, 36}, 5), Capsule({42, 50}, {36, 38}, 5)));
  p.Outlined(Union(mark, lower), Hex(0xff3b30), kWhite, 3);
  return p;
}

Picture LevelBadge() {
  Picture p(128, 128);
  p.Outlined(Star({64, 68}, 60, 32, 5), Hex(0xffc93c), kInk, 5);
  p.Fill(Star({64, 68}, 48, 26, 5), Hex(0xffe27a), Hex(0xf5a623));
  return p;
}

Picture Bubble() {
  Picture p(256, 160);
  // The tail begins at y = 118, above the bubble's bottom edge at 122, so the union leaves no seam
  // for the outline to follow.
  Shape bubble = Union(RoundedBox({128, 66}, {118, 56}, 30), Polygon({{110, 118}, {146, 118}, {120, 154}}));
  p.Outlined(bubble, kWhite, kInk, 5);
  return p;
}

// A gear: a toothed wheel with a hole, white with a dark rim.
Picture Gear() {
  Picture p(128, 128);
  Shape wheel = Circle({64, 64}, 40);
  for (int i = 0; i < 8; ++i) {
    float a = i * 3.14159265f / 4;
    V2 out{64 + std::cos(a) * 54, 64 + std::sin(a) * 54};
    // `Union` copies the wheel built so far, so every pass wraps the previous shape instead of
    // referring to itself.
    wheel = Union(wheel, Capsule({64, 64}, out, 9));
  }
  Shape hole = Circle({64, 64}, 17);
  // Subtracts the hole: inside it the negated distance is positive and wins the maximum. The
  // outline therefore also runs along the hole's rim, narrowing the opening from radius 17 to 11.
  Shape gear = [=](V2 q) { return std::max(wheel(q), -hole(q)); };
  p.Outlined(gear, kWhite, kInk, 6);
  return p;
}

// The goal arrow laid on the ground: a broad chevron pointing to the top of the picture.
Picture GoalArrow() {
  Picture p(128, 128);
  Shape chevron = Polygon({{64, 8}, {120, 72}, {88, 72}, {88, 120}, {40, 120}, {40, 72}, {8, 72}});
  p.Outlined(chevron, Hex(0xfff3a0), Hex(0xe08a00), 6);
  return p;
}

// The bouncing goal marker: a fat arrow pointing down, yellow with a dark rim.
Picture GoalMarker() {
  Picture p(128, 160);
  Shape arrow = Polygon({{64, 152}, {120, 88}, {88, 88}, {88, 10}, {40, 10}, {40, 88}, {8, 88}});
  p.Outlined(arrow, Hex(0xffe14d), kInk, 7);
  return p;
}

// The application icon, described once as layers of plain shapes (a cottage on a meadow beside a coin, in the
// sprites' style), so that every size of the picture and the scalable SVG come from the same description.
// Coordinates are those of a 128 x 128 icon.
struct IconShape {
  enum class Kind { kRoundedBox, kEllipse, kPolygon };
  Kind kind;
  V2 centre{0, 0};
  V2 half{0, 0};  // a box's half size, an ellipse's radii
  // Used by boxes alone, as `points` is by polygons. The factories below fill the members by
  // position, so changing the order of the fields means changing them too.
  float corner = 0;
  std::vector<V2> points;

  static IconShape Box(V2 centre, V2 half, float corner) {
    return {Kind::kRoundedBox, centre, half, corner, {}};
  }
  static IconShape Oval(V2 centre, float rx, float ry) { return {Kind::kEllipse, centre, {rx, ry}, 0, {}}; }
  static IconShape Round(V2 centre, float radius) { return Oval(centre, radius, radius); }
  static IconShape Corners(std::vector<V2> points) { return {Kind::kPolygon, {}, {}, 0, std::move(points)}; }

  Shape Distance() const {
    switch (kind) {
      case Kind::kRoundedBox:
        return RoundedBox(centre, half, corner);
      case Kind::kEllipse:
        // Equal radii take the exact circle distance, so growth and antialiasing are even all
        // round.
        return half.x == half.y ? Circle(centre, half.x) : Ellipse(centre, half.x, half.y);
      case Kind::kPolygon:
        break;
    }
    return Polygon(points);
  }
  // `attributes` is inserted as it stands right after the last attribute, so it must be empty or
  // begin with a space.
  std::string Svg(const std::string& attributes) const {
    char text[160];
    switch (kind) {
      case Kind::kRoundedBox:
        // SVG wants the top left corner and the full size. Centre {54, 82} with half {24, 20}
        // becomes x 30, y 62, width 48, height 40.
        std::snprintf(text, sizeof text, "<rect x=\"%g\" y=\"%g\" width=\"%g\" height=\"%g\" rx=\"%g\"",
                      centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2, corner);
        return text + attributes + "/>";
      case Kind::kEllipse:
        std::snprintf(text, sizeof text, "<ellipse cx=\"%g\" cy=\"%g\" rx=\"%g\" ry=\"%g\"", centre.x,
                      centre.y, half.x, half.y);
        return text + attributes + "/>";
      case Kind::kPolygon:
        break;
    }
    std::string list;
    for (V2 point : points) {
      std::snprintf(text, sizeof text, "%s%g,%g", list.empty() ? "" : " ", point.x, point.y);
      list += text;
    }
    return "<polygon points=\"" + list + "\"" + attributes + "/>";
  }
};

// The layers are painted in list order, back to front. Both `DrawIcon` and `IconSvg` must treat
// every field alike, or the PNG and SVG icons drift apart.
struct IconLayer {
  IconShape shape;
  float grow = 0;    // drawn this much larger on every side (rounded corners)
  Rgba top, bottom;  // a vertical gradient over the whole icon; the same colour twice for a flat fill
  // Cuts the layer after it has been grown; the clip shape itself is not grown.
  std::optional<IconShape> clip;
};

// The same corners as an unturned `Star`, but returned as points, because the SVG needs the
// outline and cannot use a distance function.
std::vector<V2> StarCorners(V2 centre, float outer, float inner, int points) {
  std::vector<V2> corners;
  for (int i = 0; i < points * 2; ++i) {
    float angle = 3.14159265f * i / points - 3.14159265f / 2;
    float radius = i % 2 ? inner : outer;
    corners.push_back({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius});
  }
  return corners;
}

std::vector<IconLayer> AppIconLayers() {
  std::vector<IconLayer> layers;
  auto flat = [&](IconShape shape, Rgba colour, float grow = 0) {
    layers.push_back({shape, grow, colour, colour, {}});
  };
  // Two flat layers, the larger outline underneath. The roof, with grow 3 and width 4, is drawn
  // grown by 7 and then by 3, which leaves a 4 px rim.
  auto outlined = [&](IconShape shape, Rgba colour, Rgba outline, float width, float grow = 0) {
    flat(shape, outline, grow + width);
    flat(shape, colour, grow);
  };
  IconShape tile = IconShape::Box({64, 64}, {62, 62}, 24);
  layers.push_back({tile, 0, Hex(0x7cc8f4), Hex(0xd8f1ff), {}});
  // The ellipse is centred below the icon and its top reaches y = 156 - 66 = 90, forming a low
  // hill. Clipping to the tile keeps it within the rounded corners.
  layers.push_back({IconShape::Oval({64, 156}, 120, 66), 0, Hex(0x86d24e), Hex(0x4c9a2a), tile});
  outlined(IconShape::Box({54, 82}, {24, 20}, 3), Hex(0xfaf0dc), kInk, 4);
  outlined(IconShape::Corners({{22, 66}, {54, 36}, {86, 66}}), Hex(0xe0503a), kInk, 4, 3);
  flat(IconShape::Box({62, 90}, {7, 12}, 3), Hex(0x8a5a2b));
  flat(IconShape::Box({40, 80}, {6, 6}, 1.5f), Hex(0x7cc8f4));
  outlined(IconShape::Round({98, 96}, 17), Hex(0xf5b82e), Hex(0x8a5a00), 3);
  layers.push_back({IconShape::Round({98, 96}, 12), 0, Hex(0xffd861), Hex(0xf0a020), {}});
  flat(IconShape::Corners(StarCorners({98, 97}, 9, 4, 5)), Hex(0xfff3b0));
  return layers;
}

// The size the layer coordinates are written for. `IconSvg` has the same 128 written into its view
// box and gradients, so they must change together.
constexpr float kIconDesignSize = 128;

Picture DrawIcon(const std::vector<IconLayer>& layers, int size) {
  Picture picture(size, size);
  const float scale = size / kIconDesignSize;
  for (const IconLayer& layer : layers) {
    Shape shape = Grow(layer.shape.Distance(), layer.grow);
    if (layer.clip) shape = Intersect(shape, layer.clip->Distance());
    // Maps an output pixel back to design coordinates, then turns the distance into output pixels,
    // without which the edge blur would change with the size. At size 32 the scale is 0.25: pixel
    // (16, 16) samples (64, 64), and a distance of 4 becomes 1.
    Shape scaled = [shape, scale](V2 p) { return shape(p * (1 / scale)) * scale; };
    picture.Fill(scaled, layer.top, layer.bottom);
  }
  return picture;
}

// Expects channels within 0..1, since the buffer holds exactly '#', six digits and the terminator.
// Alpha is dropped, which suits the icon's opaque layers.
std::string SvgColour(Rgba colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", int(std::lround(colour.r * 255)),
                int(std::lround(colour.g * 255)), int(std::lround(colour.b * 255)));
  return text;
}

std::string IconSvg(const std::vector<IconLayer>& layers) {
  std::string definitions, body;
  for (size_t i = 0; i < layers.size(); ++i) {
    const IconLayer& layer = layers[i];
    const std::string id = std::to_string(i);
    std::string paint = SvgColour(layer.top);
    // Compares the written colours, so a flat layer gets a plain fill and no gradient definition.
    if (SvgColour(layer.bottom) != paint) {
      // User space coordinates stretch the gradient over the full icon height instead of the
      // shape's own box, matching what `Picture::Fill` does.
      definitions +=
          "<linearGradient id=\"g" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"0\" " +
          "y2=\"128\"><stop offset=\"0\" stop-color=\"" + paint + "\"/><stop offset=\"1\" stop-color=\"" +
          SvgColour(layer.bottom) + "\"/></linearGradient>\n";
      paint = "url(#g" + id + ")";
    }
    std::string attributes = " fill=\"" + paint + "\"";
    // A stroke is centred on the edge, so twice the growth reaches `grow` outwards: 7 needs a
    // width of 14. Round joins give the corners the same arcs as `Grow`.
    if (layer.grow > 0) {
      char width[32];
      std::snprintf(width, sizeof width, "%g", layer.grow * 2);
      attributes += " stroke=\"" + paint + "\" stroke-width=\"" + width + "\" stroke-linejoin=\"round\"";
    }
    if (layer.clip) {
      // The clip shape needs no paint, so its attributes are empty. The layer index keeps the ids
      // unique within the document.
      definitions += "<clipPath id=\"c" + id + "\">" + layer.clip->Svg("") + "</clipPath>\n";
      attributes += " clip-path=\"url(#c" + id + ")\"";
    }
    body += layer.shape.Svg(attributes) + "\n";
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"128\" height=\"128\" viewBox=\"0 0 128 128\">\n"
         "<defs>\n" +
         definitions + "</defs>\n" + body + "</svg>\n";
}

// The icon theme's files of the application icon under `folder`: hicolor/NxN/apps/village.png at every size a
// desktop asks for, and hicolor/scalable/apps/village.svg.
bool WriteIcons(const std::string& folder) {
  const std::vector<IconLayer> layers = AppIconLayers();
  const std::filesystem::path theme = std::filesystem::path(folder) / "hicolor";
  for (int size : {32, 48, 64, 128, 256}) {
    std::string sized = std::to_string(size);
    std::filesystem::path path = theme / (sized + "x" + sized) / "apps" / "village.png";
    // `Save` does not create folders. Ones that already exist are accepted, so the tool can be run
    // again over its own output.
    std::filesystem::create_directories(path.parent_path());
    if (!DrawIcon(layers, size).Save(path.string())) {
      std::cerr << path.string() << ": cannot write the picture\n";
      return false;
    }
  }
  std::filesystem::path svg = theme / "scalable" / "apps" / "village.svg";
  std::filesystem::create_directories(svg.parent_path());
  std::ofstream out(svg, std::ios::binary);
  out << IconSvg(layers);
  // Flushing before the check brings out errors of buffered writes; a file that failed to open is
  // caught here as well.
  if (!out.flush()) {
    std::cerr << svg.string() << ": cannot write the picture\n";
    return false;
  }
  return true;
}
}  // namespace

// Exits with 0 on success, 1 when a picture cannot be written and 2 when the font cannot be read;
// the parse macro returns its own code for help or bad arguments.
int main(int argc, char** argv) {
  CLI::App app{"Draws the game's sprites into assets/sprites."};
  std::string out = engine::Resources::AssetsDir() + "/sprites";
  app.add_option("--out", out, "output folder");
  std::string icons;
  app.add_option(
      "--icons", icons,
      "write only the application icon, as an icon theme's files (hicolor/NxN/apps, hicolor/scalable/apps) "
      "under this folder");
  CLI11_PARSE(app, argc, argv);
  // Leaves before the font is loaded, as the icon contains no text.
  if (!icons.empty()) return WriteIcons(icons) ? 0 : 1;

  std::string fontPath = engine::Resources::AssetsDir() + "/fonts/DejaVuSans-Bold.ttf";
  std::ifstream fontFile(fontPath, std::ios::binary);
  // `font` keeps pointing into this buffer, so it must stay alive and unchanged until the last
  // banner is drawn.
  std::vector<unsigned char> fontData((std::istreambuf_iterator<char>(fontFile)),
                                      std::istreambuf_iterator<char>());
  stbtt_fontinfo font;
  // The emptiness test comes first so that the font functions are not handed an empty buffer.
  if (fontData.empty() ||
      !stbtt_InitFont(&font, fontData.data(), stbtt_GetFontOffsetForIndex(fontData.data(), 0))) {
    std::cerr << fontPath << ": cannot read the font\n";
    return 2;
  }

  struct Entry {
    // Path below the output folder, with forward slashes and without the extension.
    std::string name;
    std::function<Picture()> draw;
  };
  // Holds functions rather than pictures, so each one is drawn when its turn comes. The banner
  // entries refer to `font` by reference, which outlives the list's use in `main`.
  const std::vector<Entry> entries = {
      {"CenterCircle", [] { return Disc(64, kWhite); }},
      {"cursor/Hand", [] { return Hand(false); }},
      {"cursor/HandPressed", [] { return Hand(true); }},
      {"cursor/TapRing", TapRing},
      {"icons/Coin", Coin},
      {"icons/Meat", Meat},
      {"icons/Cabbage", Cabbage},
      {"icons/Carrot", Carrot},
      {"icons/Hamburger", Hamburger},
      {"icons/Angry", Angry},
      {"ui/LevelComplete", [&] { return Banner(font, "LEVEL COMPLETE!", Hex(0x4cc36b), Hex(0x23914a)); }},
      {"ui/Victory", [&] { return Banner(font, "VICTORY!", Hex(0xffb627), Hex(0xf07b12)); }},
      {"ui/Lose", [&] { return Banner(font, "TRY AGAIN", Hex(0x7a8aa6), Hex(0x4b5875)); }},
      {"ui/LevelBadge", LevelBadge},
      {"ui/Bubble", Bubble},
      {"ui/JoystickBackground", JoystickBackground},
      {"ui/JoystickHandle", JoystickHandle},
      {"ui/Panel", Panel},
      {"ui/Gear", Gear},
      {"guidance/Arrow", GoalArrow},
      {"guidance/Marker", GoalMarker},
      {"ui/Circle", [] { return Disc(128, kWhite); }},
      {"ui/CircleOutline",
       [] {
         Picture p(256, 256);
         p.Fill(Ring({128, 128}, 118, 12), kWhite);
         return p;
       }},
      {"particles/Soft", Soft},
      {"particles/Spark", Spark},
      {"particles/Smoke", Smoke},
  };
  for (const Entry& entry : entries) {
    std::filesystem::path path = std::filesystem::path(out) / (entry.name + ".png");
    std::filesystem::create_directories(path.parent_path());
    // The first failure ends the run; pictures written before it stay on disk.
    if (!entry.draw().Save(path.string())) {
      std::cerr << path.string() << ": cannot write the picture\n";
      return 1;
    }
    std::cout << path.string() << "\n";
  }
  return 0;
}
