#pragma once
// A sprite is a picture packaged under assets/sprites, named by its path without ".png"
// ("icons/Coin"). An empty name means "no sprite". Native sizes come from the PNG headers.
#include <string>

#include "platform/core/math.h"
#include "platform/scene/field_codec.h"

namespace engine {

struct Sprite {
  std::string name;

  Sprite() = default;
  Sprite(std::string spriteName) : name(std::move(spriteName)) {}
  Sprite(const char* spriteName) : name(spriteName ? spriteName : "") {}

  explicit operator bool() const { return !name.empty(); }
  bool operator==(const Sprite&) const = default;
  // Size in pixels of the picture; (0, 0) when there is no sprite or its file is missing.
  Vector2 nativeSize() const;
};

// Finds sprite files and their sizes; sizes are read once and cached.
class SpriteLibrary {
 public:
  // Full path of the sprite's PNG file.
  static std::string PathOf(const std::string& name);
  static bool Exists(const std::string& name);
  // A named sprite without a readable picture (drawn white); answered from the size cache.
  static bool Missing(const std::string& name);
  // Width and height from the PNG header; (0, 0) with a logged warning naming the file when the file
  // is missing or not a PNG.
  static Vector2 NativeSize(const std::string& name);
  // Pictures made in code (tests, generated sprites) announce their size here.
  static void Register(const std::string& name, Vector2 size);
  static void ClearCache();
};

// Authored as the sprite's name, or null for none.
template <>
struct FieldCodec<Sprite> {
  static void Read(const Json& j, Sprite& out, ReferenceContext&) {
    if (j.is_null()) {
      out = Sprite();
      return;
    }
    if (!j.is_string()) detail::ThrowExpected("a sprite name or null", j);
    out.name = j.get<std::string>();
  }
  static Json Write(const Sprite& v, ReferenceContext&) { return v ? Json(v.name) : Json(nullptr); }
};

}  // namespace engine
