/*
 * Makes GL textures on demand and keeps them until destruction. The constructor creates the white
 * and font textures at once, while Get loads a sprite the first time its name is asked for and
 * answers from the map afterwards. The font texture follows its atlas by revision number, so
 * SyncFont has to run after glyphs are added and before text is drawn with them. Every method that
 * uploads leaves its texture bound to GL_TEXTURE_2D, and a GL context must be current.
 */
#include "backend/render/texture_cache.h"

#include <stb_image.h>

#include "backend/render/font_atlas.h"
#include "backend/render/mipmap_chain.h"
#include "platform/log/log.h"
#include "platform/render/sprite.h"
#include "platform/trace/trace.h"

namespace backend {

TextureCache::TextureCache(const FontAtlas& font) : atlas_(font) {
  const unsigned char white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter expects mipmaps; without this the single-level texture would be
  // incomplete and would not sample as white.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  glGenTextures(1, &font_);
  glBindTexture(GL_TEXTURE_2D, font_);
  UploadFont();
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void TextureCache::UploadFont() {
  // Atlas rows are one byte per pixel and tightly packed, while GL assumes rows padded to 4 bytes:
  // a 30-pixel row would be read as 32. The default is put back for the RGBA uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.width(), atlas_.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
               atlas_.pixels().data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  fontRevision_ = atlas_.revision();
}

void TextureCache::SyncFont() {
  if (fontRevision_ == atlas_.revision()) return;
  int firstRow = 0, endRow = 0;
  bool rows = atlas_.ChangedRowsSince(fontRevision_, firstRow, endRow);
  glBindTexture(GL_TEXTURE_2D, font_);
  // No row range is available, so the storage is specified anew, which also takes in a changed
  // atlas size.
  if (!rows) {
    UploadFont();
    return;
  }
  if (endRow > firstRow) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With a width of 512 and rows 10 to 14, this sends 4 rows starting at byte 5120.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, atlas_.width(), endRow - firstRow, GL_RED,
                    GL_UNSIGNED_BYTE, atlas_.pixels().data() + size_t(firstRow) * atlas_.width());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  }
  fontRevision_ = atlas_.revision();
}

TextureCache::~TextureCache() {
  // Names that failed to load map to the shared white texture, which is deleted once below.
  for (auto& [name, texture] : sprites_)
    if (texture != white_) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_);
  glDeleteTextures(1, &font_);
}

GLuint TextureCache::Get(const std::string& name) {
  if (name.empty()) return white_;
  if (name == "#font") return font_;
  auto found = sprites_.find(name);
  if (found != sprites_.end()) return found->second;
  GLuint texture = Load(name);
  // A failure is stored too, so the file isn't tried and the warning isn't logged on every draw.
  sprites_[name] = texture;
  return texture;
}

GLuint TextureCache::Load(const std::string& name) {
  engine::TraceSpan span("texture", name, "render");
  std::string path = engine::SpriteLibrary::PathOf(name);
  int width = 0, height = 0, channels = 0;
  // GL puts row 0 at the bottom, image files at the top. The flag is global to stb_image, so it is
  // set before each load.
  stbi_set_flip_vertically_on_load(1);
  unsigned char* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
  if (!pixels) {
    engine::Log::Warning(path + ": sprite \"" + name + "\" cannot be loaded (" + stbi_failure_reason() +
                         "); drawn plain");
    return white_;
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  std::vector<MipLevel> levels = MipmapChain(pixels, width, height);
  stbi_image_free(pixels);
  // Level 0 was uploaded above, so the chain's entry 0 becomes level 1.
  for (size_t i = 0; i < levels.size(); ++i)
    glTexImage2D(GL_TEXTURE_2D, GLint(i + 1), GL_RGBA8, levels[i].width, levels[i].height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, levels[i].rgba.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return texture;
}

}  // namespace backend
