#pragma once
// GPU textures of the sprites (loaded from their PNG files on first use), a plain white texture for
// untextured drawing, and the font atlas.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>

namespace backend {

class FontAtlas;

class TextureCache {
 public:
  explicit TextureCache(const FontAtlas& font);
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // "" gives white; "#font" the font atlas; a missing sprite gives white and one logged warning.
  GLuint Get(const std::string& name);
  GLuint white() const { return white_; }
  GLuint font() const { return font_; }
  // Brings the font texture up to date with the atlas, which adds glyphs as text asks for them:
  // only the changed rows are sent, or the whole atlas after it grew or was rebuilt.
  void SyncFont();

 private:
  GLuint Load(const std::string& name);
  void UploadFont();
  const FontAtlas& atlas_;
  uint64_t fontRevision_ = 0;
  GLuint white_ = 0;
  GLuint font_ = 0;
  std::map<std::string, GLuint> sprites_;
};

}  // namespace backend
