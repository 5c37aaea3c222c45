#pragma once
// Gathers one frame's draw list from the engine's scene: the main camera's view, mesh renderers and
// their models, sprite renderers and fill rings, particles as camera-facing pictures, in-scene labels
// facing the camera (moved off the interface, the screen's edges, the hero and the labels drawn before
// them), and the screen canvases with their images, texts and sliders. Pure CPU work, so
// it runs (and is measured) without a window.
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/render/draw_list.h"
#include "backend/render/font_atlas.h"
#include "platform/ui/body_keep_out.h"
#include "platform/ui/rect.h"

namespace engine {
class Engine;
class Camera;
class Canvas;
class GameObject;
class Material;
struct Sprite;
class Image;
class MeshRenderer;
class ParticleSystem;
class Slider;
class SpriteRenderer;
class TextLabel;
class UIText;
}  // namespace engine

namespace backend {

class FrameBuilder {
 public:
  explicit FrameBuilder(const FontAtlas& font) : font_(font) {}

  void Build(engine::Engine& engine, DrawList& out);
  // Has `font` make ahead the glyphs of the texts on the active objects of the engine's scene, and the
  // digits counters show (the thread that loaded the scene may do this while the window opens).
  static void PrepareGlyphs(engine::Engine& engine, const FontAtlas& font);

 private:
  void BuildOnce(engine::Engine& engine, DrawList& out);
  void AddMesh(const engine::MeshRenderer& renderer, DrawList& out);
  void AddSprite(const engine::SpriteRenderer& renderer, DrawList& out);
  void AddParticles(const engine::ParticleSystem& system, DrawList& out);
  void AddLabel(const engine::TextLabel& label, const engine::Camera& camera, DrawList& out);
  engine::Rect TextScreenRect(const engine::Vector3& anchor, float lineHeight, float depth,
                              const engine::Camera& camera) const;
  std::optional<engine::Vector3> KeepOutShift(const engine::Rect& text, float lineHeight, float depth,
                                              const engine::Camera& camera,
                                              const std::vector<engine::Rect>& keepOut, const DrawList& out,
                                              int rounds = 3, float downwardCost = 1) const;
  const std::vector<engine::Rect>& KeepOutFor(const engine::TextLabel& label, bool others);
  std::optional<engine::Vector3> PlaceLabel(const engine::TextLabel& label, const engine::Rect& text,
                                            float lineHeight, float depth, const engine::Camera& camera,
                                            const DrawList& out);
  void AddCanvas(engine::Canvas& root, DrawList& out);
  void AddUiObject(engine::GameObject& object, DrawList& out);
  void AddImage(const engine::Image& image, DrawList& out);
  void AddUiText(const engine::UIText& text, DrawList& out);
  void AddSlider(const engine::Slider& slider, DrawList& out);
  void PushUiQuad(const std::string& texture, const engine::Vector3 corners[4], const engine::Vector2 uv[4],
                  const engine::Color& color, DrawList& out, float mode = 0, engine::Vector4 params = {},
                  engine::Color extra = {});
  void StartUiBatch(const std::string& texture, DrawList& out);
  static void NoteFallbacks(const engine::Material& material, const engine::Sprite& sprite,
                            const engine::GameObject& object, DrawList& out);

  const FontAtlas& font_;
  std::vector<PlacedGlyph> glyphs_;
  std::vector<engine::Rect> keepOut_;  // screen rectangles labels stay out of, this frame
  std::vector<engine::BodyKeepOut::Shown> bodies_;  // figures labels stay off, this frame
  std::vector<engine::Rect> placedLabels_;          // on-screen labels drawn so far, this frame
  std::vector<engine::Rect> labelKeepOut_;          // what one label stays off
  std::set<std::string> warnedModels_;
};

}  // namespace backend
