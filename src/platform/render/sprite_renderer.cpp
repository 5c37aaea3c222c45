/*
 * Registers the authored fields and works out the world size at which the picture is drawn.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(SpriteRenderer, fields) {
  fields.Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size)
      .Field("flipX", &SpriteRenderer::flipX)
      .Field("flipY", &SpriteRenderer::flipY)
      .Field("material", &SpriteRenderer::material)
      .Field("sortingOrder", &SpriteRenderer::sortingOrder)
      .Field("overScene", &SpriteRenderer::overScene);
}

Vector2 SpriteRenderer::drawSize() const {
  // Both sides must be positive: (2, 0) is ignored as a whole and the native size used.
  if (size.x > 0 && size.y > 0) return size;
  Vector2 native = sprite.nativeSize();
  if (native.x <= 0 || native.y <= 0) return Vector2(1);
  // 200 × 50 pixels become 2 × 0.5 units.
  return native / kPixelsPerUnit;
}

}  // namespace engine
