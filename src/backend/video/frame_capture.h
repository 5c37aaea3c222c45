#pragma once
// Reads the picture just drawn from the current GL framebuffer for recording.
#include <cstdint>
#include <vector>

namespace backend {

// width × height RGBA pixels, bottom row first (GL's order; the encoder flips while converting).
void ReadFrameBottomUp(int width, int height, std::vector<uint8_t>& pixels);

}  // namespace backend
