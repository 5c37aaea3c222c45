#pragma once
// The engine's drawing phase: when a renderer is attached and drawing is on, each frame's render phase
// builds the draw list from the scene and draws it.
#include "backend/render/draw_list.h"
#include "backend/render/frame_builder.h"
#include "platform/loop/engine_system.h"

namespace engine {
class Engine;
}

namespace backend {

class GlRenderer;

class RenderSystem : public engine::EngineSystem {
 public:
  void OnRender() override;
  int order() const override { return 1000; }

  void Attach(engine::Engine& engine, GlRenderer* renderer, FrameBuilder* builder);
  void Detach();
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  bool drawing() const { return drawing_; }
  // Builds and draws now.
  void Draw();
  void SetDrawableSize(int width, int height) {
    width_ = width;
    height_ = height;
  }
  const DrawList& lastList() const { return list_; }

 private:
  engine::Engine* engine_ = nullptr;
  GlRenderer* renderer_ = nullptr;
  FrameBuilder* builder_ = nullptr;
  DrawList list_;
  bool drawing_ = true;
  int width_ = 0, height_ = 0;
};

}  // namespace backend
