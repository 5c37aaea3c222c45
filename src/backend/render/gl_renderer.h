#pragma once
// Draws a frame's draw list with OpenGL ES 3 (or desktop GL 3.3): lit instanced meshes, their shadows
// flattened onto the ground, sprites and ring gauges, particles, labels, then the user interface.
// Mesh instances (and shadows) wholly outside the view are not handed to GL.
// Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <array>
#include <memory>

#include "backend/render/draw_list.h"
#include "backend/render/program_binary_cache.h"
#include "backend/render/shader_program.h"
#include "backend/render/texture_cache.h"

namespace backend {

class FontAtlas;

struct RenderStats {
  int drawCalls = 0;
  size_t meshInstances = 0;       // in the draw list
  size_t meshInstancesDrawn = 0;  // of those, in view
  size_t particles = 0;
  size_t uiVertices = 0;
};

class GlRenderer {
 public:
  // `es`: the context is OpenGL ES (GLSL ES 3.00), else desktop GL 3.3 core. `programCacheFile`: where the
  // linked programs are kept between runs ("" for nowhere).
  GlRenderer(const FontAtlas& font, bool es, const std::string& programCacheFile = "");
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws into the current framebuffer of `width` × `height` pixels.
  void Render(const DrawList& list, int width, int height);
  const RenderStats& stats() const { return stats_; }
  // Writes the programs compiled this run to the cache file (when any were), once.
  void SaveProgramCache();

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
    float radius = 0;  // of the sphere about the origin holding the shape
  };
  void CreateMeshes();
  void DrawMeshes(const DrawList& list, const glm::mat4& viewProjection);
  void DrawShadows(const DrawList& list, const glm::mat4& viewProjection);
  void DrawSprites(const DrawList& list, const glm::mat4& viewProjection);
  void DrawParticles(const DrawList& list, const glm::mat4& viewProjection);
  void DrawWorldText(const DrawList& list, const glm::mat4& viewProjection);
  void DrawUi(const DrawList& list, int width, int height);
  void UploadInstances(const std::vector<MeshInstance>& instances);
  void DrawInstances(size_t shape, const std::vector<MeshInstance>& instances);

  const FontAtlas& font_;
  std::unique_ptr<ProgramBinaryCache> programCache_;  // until saved
  TextureCache textures_;
  ShaderProgram mesh_, shadow_, sprite_, particle_, text_, ui_;
  std::array<MeshBuffers, size_t(MeshShape::Count)> meshes_{};
  GLuint instanceBuffer_ = 0;
  GLuint quadVao_ = 0, quadBuffer_ = 0;
  GLuint particleVao_ = 0, particleBuffer_ = 0;
  GLuint textVao_ = 0, textBuffer_ = 0;
  GLuint uiVao_ = 0, uiBuffer_ = 0;
  std::vector<float> scratch_;
  RenderStats stats_;
};

}  // namespace backend
