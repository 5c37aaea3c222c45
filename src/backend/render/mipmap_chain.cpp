/*
 * Shrinks a picture step by step: HalfOf averages blocks of four texels, and MipmapChain feeds it
 * its own last result until both sides are 1. A 1 × 1 picture gives an empty chain.
 */
#include "backend/render/mipmap_chain.h"

#include <algorithm>

namespace backend {
namespace {

MipLevel HalfOf(const unsigned char* rgba, int width, int height) {
  MipLevel level;
  level.width = std::max(1, width / 2);
  level.height = std::max(1, height / 2);
  level.rgba.resize(size_t(level.width) * level.height * 4);
  for (int y = 0; y < level.height; ++y) {
    // The clamps act only on a side that is already 1: at height 1, y0 and y1 are both row 0,
    // which is averaged with itself.
    int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
    for (int x = 0; x < level.width; ++x) {
      int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
      const unsigned char* a = rgba + (size_t(y0) * width + x0) * 4;
      const unsigned char* b = rgba + (size_t(y0) * width + x1) * 4;
      const unsigned char* c = rgba + (size_t(y1) * width + x0) * 4;
      const unsigned char* d = rgba + (size_t(y1) * width + x1) * 4;
      unsigned char* out = level.rgba.data() + (size_t(y) * level.width + x) * 4;
      // Adding 2 rounds to nearest: a sum of 6 gives 8 / 4 = 2, not 1.
      for (int channel = 0; channel < 4; ++channel)
        out[channel] =
            static_cast<unsigned char>((a[channel] + b[channel] + c[channel] + d[channel] + 2) / 4);
    }
  }
  return level;
}

}  // namespace

std::vector<MipLevel> MipmapChain(const unsigned char* rgba, int width, int height) {
  std::vector<MipLevel> levels;
  const unsigned char* above = rgba;
  while (width > 1 || height > 1) {
    levels.push_back(HalfOf(above, width, height));
    width = levels.back().width;
    height = levels.back().height;
    // Taken anew after each push_back, when HalfOf has finished with the old pointer.
    above = levels.back().rgba.data();
  }
  return levels;
}

}  // namespace backend
