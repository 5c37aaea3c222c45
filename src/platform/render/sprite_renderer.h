#pragma once
// A flat picture in the 3D scene, lying in its transform's XY plane (rotate it 90° about X to lay it
// on the ground). `size` is in world units; (0, 0) takes the sprite's native size at 100 pixels per
// unit. With the "FillRing" shader it draws a ring gauge filled up to the material's "_FillAmount".
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"

namespace engine {

class SpriteRenderer : public Renderer {
 public:
  Sprite sprite;
  Color color = Color::White();
  Vector2 size{0, 0};
  bool flipX = false;
  bool flipY = false;
  // Drawn over the scene's solid geometry, never hidden by it (ground guidance among field rows).
  bool overScene = false;

  static constexpr float kPixelsPerUnit = 100.0f;
  // World size drawn.
  Vector2 drawSize() const;
};

}  // namespace engine
