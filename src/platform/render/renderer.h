#pragma once
// Base of everything drawn in the 3D scene from a material: mesh renderers and sprite renderers.
// Drawn while its object is active in the hierarchy and the renderer is enabled.
#include "platform/render/material.h"
#include "platform/scene/component.h"

namespace engine {

class Renderer : public Component {
 public:
  Material material;
  bool castShadows = true;
  // Draw order among transparent things (sprites, rings); higher draws later, on top.
  int sortingOrder = 0;

  // The renderer's own material (there is no shared one).
  Material& GetMaterial() { return material; }
  const Material& GetMaterial() const { return material; }
  bool visible() const;
};

}  // namespace engine
