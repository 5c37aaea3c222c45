/*
 * Turns the attached engine's scene into a draw list and hands it to the renderer, in each render
 * phase while drawing is on, or at once through Draw.
 */
#include "backend/render/render_system.h"

#include "backend/render/gl_renderer.h"
#include "platform/loop/engine.h"

namespace backend {

void RenderSystem::Attach(engine::Engine& engine, GlRenderer* renderer, FrameBuilder* builder) {
  engine_ = &engine;
  renderer_ = renderer;
  builder_ = builder;
}

void RenderSystem::Detach() {
  renderer_ = nullptr;
  builder_ = nullptr;
}

void RenderSystem::OnRender() {
  if (drawing_) Draw();
}

void RenderSystem::Draw() {
  // Without an attachment the last list stays as it was.
  if (!renderer_ || !builder_ || !engine_) return;
  builder_->Build(*engine_, list_);
  renderer_->Render(list_, width_, height_);
}

}  // namespace backend
