/*
 * Copies the current framebuffer into the caller's vector, resized to four bytes a pixel, with no
 * row padding.
 */
#include "backend/video/frame_capture.h"

#include <epoxy/gl.h>

namespace backend {

void ReadFrameBottomUp(int width, int height, std::vector<uint8_t>& pixels) {
  pixels.resize(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
}

}  // namespace backend
