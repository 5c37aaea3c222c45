#pragma once
// The smaller levels of an RGBA8 picture, each half the size of the one before (rounded down, at
// least 1) down to 1 × 1, every texel the average of the 2 × 2 texels above it (an odd last row or
// column of the larger level is left out), as OpenGL's own mipmap generation makes them. Made on the
// CPU because the software GL driver builds and compiles blit shaders for glGenerateMipmap, which
// costs more than a tenth of a second at start.
#include <vector>

namespace backend {

struct MipLevel {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;
};

// Levels 1 and below of a `width` × `height` picture (level 0 is `rgba` itself).
std::vector<MipLevel> MipmapChain(const unsigned char* rgba, int width, int height);

}  // namespace backend
