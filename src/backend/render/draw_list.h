#pragma once
// Everything one frame draws, gathered from the scene on the CPU: opaque mesh instances (with their
// shadows), transparent sprites and rings, particles, in-scene text and the user interface.
#include <array>
#include <string>
#include <vector>

#include "backend/render/mesh_data.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace backend {

struct MeshInstance {
  glm::mat4 model;
  engine::Color color;
  bool castsShadow;
};

// A flat picture in the world: a unit quad in the XY plane placed by `model`.
struct SpriteDraw {
  glm::mat4 model;
  engine::Color color;
  std::string sprite;  // empty: no texture
  bool fillRing = false;
  float fillAmount = 0;
  float viewDepth = 0;
  int sortingOrder = 0;
  bool overScene = false;  // no depth test
};

struct ParticleInstance {
  engine::Vector3 position;
  float size;
  engine::Color color;
  float rotation;  // radians
};

struct ParticleBatch {
  std::string sprite;
  std::vector<ParticleInstance> particles;
};

// Text vertices (world or screen): position, atlas coordinates, fill and outline colours, and the
// distance thresholds of the fill edge and the outline edge with the smoothing width.
struct TextVertex {
  engine::Vector3 position;
  engine::Vector2 uv;
  engine::Color color;
  engine::Color outline;
  engine::Vector3 edges;  // fill edge, outline edge, smoothing
};

// User-interface vertices in screen pixels. `mode` 0 draws the texture, 1 the font's distance field,
// 2 a radial fill (params: amount, start angle, direction, arc span; centre in `extra`).
struct UiVertex {
  engine::Vector2 position;
  engine::Vector2 uv;
  engine::Color color;
  engine::Color extra;     // text: outline colour; radial fill: centre u, centre v
  engine::Vector4 params;  // text: fill edge, outline edge, smoothing; radial fill: see above
  float mode;
};

struct UiBatch {
  std::string texture;  // sprite name; "" white; "#font" the font atlas
  int firstVertex = 0;
  int vertexCount = 0;
};

// An in-scene label as drawn: its object and its text's screen rectangle (pixels, origin lower left)
// after any move off the user interface. What a layout check reads.
struct DrawnLabel {
  const void* object = nullptr;  // the label's game object, for naming it
  engine::Rect screen;
};

// What was drawn in place of a material or texture that could not be had, and on which object.
struct FallbackDraw {
  const void* object = nullptr;  // the game object, for naming it
  std::string what;              // e.g. shader "Glow" unknown
};

struct DrawList {
  bool hasCamera = false;
  glm::mat4 view{1}, projection{1};
  engine::Vector3 cameraPosition{0};
  engine::Vector3 cameraRight{1, 0, 0}, cameraUp{0, 1, 0}, cameraForward{0, 0, 1};
  engine::Color clearColor{0.55f, 0.78f, 0.93f, 1};
  engine::Vector3 sunDirection = glm::normalize(engine::Vector3(-0.45f, -1.0f, 0.35f));
  float shadowPlaneHeight = 0;
  int screenWidth = 0, screenHeight = 0;

  std::array<std::vector<MeshInstance>, size_t(MeshShape::Count)> meshes;
  std::vector<SpriteDraw> sprites;  // back to front
  std::vector<ParticleBatch> particles;
  std::vector<TextVertex> worldText;  // triangles
  std::vector<UiVertex> ui;           // triangles
  std::vector<UiBatch> uiBatches;
  std::vector<DrawnLabel> labels;
  // Objects drawn with a stand-in for what they asked for (an unknown model drawn as a box).
  std::vector<const void*> standIns;
  // Objects drawn with a fallback material or texture: a shader the renderer does not have (drawn
  // as "Standard") or a sprite whose picture is missing (drawn white).
  std::vector<FallbackDraw> fallbacks;

  void Clear();
  size_t meshInstanceCount() const;
};

}  // namespace backend
