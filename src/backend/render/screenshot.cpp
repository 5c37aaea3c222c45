/*
 * Moves RGBA pictures between the framebuffer, PNG files and memory, with rows packed tightly and
 * the top row first.
 */
#include "backend/render/screenshot.h"

#include <epoxy/gl.h>
#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>

namespace backend {

std::vector<unsigned char> ReadFramebuffer(int width, int height) {
  std::vector<unsigned char> bottomUp(size_t(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  std::vector<unsigned char> topDown(bottomUp.size());
  size_t row = size_t(width) * 4;
  // GL returns the bottom row first, so the rows are reversed: at height 3, output row 0 comes
  // from input row 2.
  for (int y = 0; y < height; ++y)
    std::copy_n(bottomUp.data() + size_t(height - 1 - y) * row, row, topDown.data() + size_t(y) * row);
  // Alpha left in the framebuffer by blending would make the picture partly see-through, so it is
  // forced to opaque.
  for (size_t i = 3; i < topDown.size(); i += 4) topDown[i] = 255;
  return topDown;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

bool ReadPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba) {
  int channels = 0;
  // The flip flag is global to stb_image and TextureCache::Load turns it on, so it is set again
  // before each load.
  stbi_set_flip_vertically_on_load(0);
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) return false;
  rgba.assign(pixels, pixels + size_t(width) * height * 4);
  stbi_image_free(pixels);
  return true;
}

}  // namespace backend
