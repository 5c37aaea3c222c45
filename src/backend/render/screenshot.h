#pragma once
#include <string>
#include <vector>

namespace backend {

// Reads the current framebuffer (width × height, RGBA, top row first).
std::vector<unsigned char> ReadFramebuffer(int width, int height);
// Writes RGBA pixels (top row first) as a PNG; false when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);
// Reads a PNG into RGBA pixels (top row first); false when it cannot be read.
bool ReadPng(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgba);

}  // namespace backend
