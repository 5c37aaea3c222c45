/*
 * Sprite names are turned into file paths, and picture sizes are read from the first bytes of the
 * PNG, without decoding it. One process-wide map keeps each answer, failures included, until it is
 * overwritten or cleared. The map has no lock, so calls from several threads need outside
 * ordering.
 */
#include "platform/render/sprite.h"

#include <fstream>
#include <map>

#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"

namespace engine {
namespace {

std::map<std::string, Vector2>& SizeCache() {
  static std::map<std::string, Vector2> cache;
  return cache;
}

// PNG stores integers high byte first; the bytes 0, 0, 1, 0 give 256 on any host.
uint32_t BigEndian32(const unsigned char* bytes) {
  return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

// PNG: 8-byte signature, then the IHDR chunk whose data starts with width and height.
bool ReadPngSize(const std::string& path, Vector2& size) {
  std::ifstream file(path, std::ios::binary);
  // The 24 bytes are the signature (8), chunk length (4), chunk type (4), width (4) and height
  // (4). A shorter file fails the read.
  unsigned char header[24];
  if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (header[i] != kSignature[i]) return false;
  if (header[12] != 'I' || header[13] != 'H' || header[14] != 'D' || header[15] != 'R') return false;
  size = Vector2(float(BigEndian32(header + 16)), float(BigEndian32(header + 20)));
  return true;
}

}  // namespace

Vector2 Sprite::nativeSize() const {
  return name.empty() ? Vector2(0) : SpriteLibrary::NativeSize(name);
}

std::string SpriteLibrary::PathOf(const std::string& name) {
  return Resources::AssetsDir() + "/sprites/" + name + ".png";
}

bool SpriteLibrary::Exists(const std::string& name) {
  // A cached name counts as existing even if its cached size is (0, 0) from a failed read.
  if (SizeCache().count(name)) return true;
  std::ifstream file(PathOf(name), std::ios::binary);
  return static_cast<bool>(file);
}

bool SpriteLibrary::Missing(const std::string& name) {
  return !name.empty() && NativeSize(name) == Vector2(0);
}

Vector2 SpriteLibrary::NativeSize(const std::string& name) {
  auto& cache = SizeCache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  Vector2 size(0);
  std::string path = PathOf(name);
  if (!ReadPngSize(path, size))
    Log::Warning(path + ": sprite \"" + name + "\" is missing or not a PNG picture");
  // Caching the zero size as well means a bad sprite is warned about once, not at every query.
  cache[name] = size;
  return size;
}

void SpriteLibrary::Register(const std::string& name, Vector2 size) {
  SizeCache()[name] = size;
}

void SpriteLibrary::ClearCache() {
  SizeCache().clear();
}

}  // namespace engine
