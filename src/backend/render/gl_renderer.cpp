/*
 * Turns a draw list into GL calls, one pass per kind of content. The constructor builds the
 * programs and records each vertex layout in a vertex array, so a frame mainly refills buffers and
 * draws. Render clears, draws meshes, shadows, sprites, particles and labels if the list has a
 * camera, and puts the user interface last. The passes lean on each other's GL state: meshes turn
 * on the depth test that shadows, sprites and particles use. Meshes and shadows share an instance
 * buffer, so each upload is drawn before the next.
 */
#include "backend/render/gl_renderer.h"

#include <algorithm>
#include <cstddef>

#include "backend/render/font_atlas.h"
#include "backend/render/shaders.h"
#include "backend/render/view_frustum.h"
#include "platform/trace/trace.h"

namespace backend {
namespace {

// The constructor writes these strides as plain 16 and 17 and the vertex lists are uploaded as
// they are, so padding or a new field would shift the attributes.
static_assert(sizeof(TextVertex) == 16 * sizeof(float), "text vertices are packed floats");
static_assert(sizeof(UiVertex) == 17 * sizeof(float), "UI vertices are packed floats");

constexpr int kInstanceFloats = 20;  // model matrix, colour
constexpr int kParticleFloats = 9;   // position and size, colour, rotation
const float kQuadCorners[12] = {-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f, -0.5f};

// Size, stride and offset count floats: offset 16 in a stride of 20 is byte 64 of 80. The call
// ties the buffer bound to GL_ARRAY_BUFFER to the bound vertex array, so both must be bound first.
void FloatAttribute(GLuint index, int size, int stride, size_t offset, bool perInstance = false) {
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride * sizeof(float),
                        reinterpret_cast<const void*>(offset * sizeof(float)));
  glVertexAttribDivisor(index, perInstance ? 1 : 0);
}

void SetVector3(GLint location, const engine::Vector3& v) {
  glUniform3f(location, v.x, v.y, v.z);
}

}  // namespace

// Members are initialised in the order the class declares them, so programCache_ exists before the
// programs take its pointer, which is null when no cache file is named.
GlRenderer::GlRenderer(const FontAtlas& font, bool es, const std::string& programCacheFile)
    : font_(font),
      programCache_(programCacheFile.empty() ? nullptr
                                             : std::make_unique<ProgramBinaryCache>(programCacheFile)),
      textures_(font),
      mesh_("mesh", shaders::kMeshVertex, shaders::kMeshFragment, es, programCache_.get()),
      shadow_("shadow", shaders::kShadowVertex, shaders::kShadowFragment, es, programCache_.get()),
      sprite_("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, es, programCache_.get()),
      particle_("particle", shaders::kParticleVertex, shaders::kParticleFragment, es, programCache_.get()),
      text_("text", shaders::kTextVertex, shaders::kTextFragment, es, programCache_.get()),
      ui_("ui", shaders::kUiVertex, shaders::kUiFragment, es, programCache_.get()) {
  // Every program is made: the driver may free its compiler (several megabytes of built-in functions).
  glReleaseShaderCompiler();
  // The buffer needs its name before CreateMeshes, which ties every mesh's vertex array to it.
  glGenBuffers(1, &instanceBuffer_);
  CreateMeshes();

  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadBuffer_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  glBufferData(GL_ARRAY_BUFFER, sizeof kQuadCorners, kQuadCorners, GL_STATIC_DRAW);
  FloatAttribute(0, 2, 2, 0);

  glGenVertexArrays(1, &particleVao_);
  glGenBuffers(1, &particleBuffer_);
  glBindVertexArray(particleVao_);
  // The quad's corners advance per vertex and the particle buffer bound next advances per
  // instance, so the same six corners are repeated for each particle.
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
  FloatAttribute(0, 2, 2, 0);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  FloatAttribute(1, 4, kParticleFloats, 0, true);
  FloatAttribute(2, 4, kParticleFloats, 4, true);
  FloatAttribute(3, 1, kParticleFloats, 8, true);

  glGenVertexArrays(1, &textVao_);
  glGenBuffers(1, &textBuffer_);
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  FloatAttribute(0, 3, 16, 0);
  FloatAttribute(1, 2, 16, 3);
  FloatAttribute(2, 4, 16, 5);
  FloatAttribute(3, 4, 16, 9);
  FloatAttribute(4, 3, 16, 13);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  FloatAttribute(0, 2, 17, 0);
  FloatAttribute(1, 2, 17, 2);
  FloatAttribute(2, 4, 17, 4);
  FloatAttribute(3, 4, 17, 8);
  FloatAttribute(4, 4, 17, 12);
  FloatAttribute(5, 1, 17, 16);
  glBindVertexArray(0);
}

GlRenderer::~GlRenderer() {
  for (auto& mesh : meshes_) {
    glDeleteVertexArrays(1, &mesh.vao);
    glDeleteBuffers(1, &mesh.vertices);
    glDeleteBuffers(1, &mesh.indices);
  }
  GLuint buffers[] = {instanceBuffer_, quadBuffer_, particleBuffer_, textBuffer_, uiBuffer_};
  glDeleteBuffers(5, buffers);
  GLuint arrays[] = {quadVao_, particleVao_, textVao_, uiVao_};
  glDeleteVertexArrays(4, arrays);
}

// Dropping the cache after saving makes a second call do nothing, as for a renderer built without
// a cache file.
void GlRenderer::SaveProgramCache() {
  if (programCache_) programCache_->Save();
  programCache_.reset();
}

// The index in meshes_ is the MeshShape value, and the passes use the same number for the draw
// list's meshes, so both must keep one order.
void GlRenderer::CreateMeshes() {
  for (size_t i = 0; i < meshes_.size(); ++i) {
    MeshData data = BuildMesh(static_cast<MeshShape>(i));
    MeshBuffers& mesh = meshes_[i];
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vertices);
    glGenBuffers(1, &mesh.indices);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    FloatAttribute(0, 3, 6, 0);
    FloatAttribute(1, 3, 6, 3);
    // A vertex array stores its index buffer binding, so this is bound while mesh.vao is, and the
    // draws need not repeat it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(uint16_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = GLsizei(data.indices.size());
    // The farthest vertex from the origin gives the radius for the view tests: a box with corners
    // at ±0.5 gets √0.75, about 0.87.
    for (const MeshVertex& vertex : data.vertices)
      mesh.radius = std::max(mesh.radius, glm::length(vertex.position));
    // The vertex array remembers which buffer to read, not its contents, so it can be set up while
    // the buffer is empty and sees later uploads.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    for (int column = 0; column < 4; ++column)
      FloatAttribute(2 + column, 4, kInstanceFloats, column * 4, true);
    FloatAttribute(6, 4, kInstanceFloats, 16, true);
  }
  glBindVertexArray(0);
}

// Replaces the whole contents of the instance buffer, so these instances must be drawn before the
// next call.
void GlRenderer::UploadInstances(const std::vector<MeshInstance>& instances) {
  scratch_.resize(instances.size() * kInstanceFloats);
  float* out = scratch_.data();
  for (const MeshInstance& instance : instances) {
    std::copy(&instance.model[0][0], &instance.model[0][0] + 16, out);
    out[16] = instance.color.r, out[17] = instance.color.g, out[18] = instance.color.b,
    out[19] = instance.color.a;
    out += kInstanceFloats;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
}

void GlRenderer::Render(const DrawList& list, int width, int height) {
  stats_ = {};
  textures_.SyncFont();
  glViewport(0, 0, width, height);
  glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, 1);
  glClearStencil(0);
  // glClear obeys the depth mask: with depth writes off, the last frame's depths would stay and
  // hide this frame's meshes.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  // Colour is mixed by source alpha, but alpha is added with factor one, so an opaque target stays
  // opaque: 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour's factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (list.hasCamera) {
    glm::mat4 viewProjection = list.projection * list.view;
    DrawMeshes(list, viewProjection);
    DrawShadows(list, viewProjection);
    DrawSprites(list, viewProjection);
    DrawParticles(list, viewProjection);
    DrawWorldText(list, viewProjection);
  }
  DrawUi(list, width, height);
  glBindVertexArray(0);
}

// Draws the solid instances of all shapes first, then the translucent ones blended over them.
// Translucent meshes write no depth, so a solid one drawn after them would paint over them even
// from behind.
void GlRenderer::DrawMeshes(const DrawList& list, const glm::mat4& viewProjection) {
  engine::TraceSpan span("draw meshes", "render");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // The world is mirrored into the GL view (its z runs forward), so outward faces wind clockwise.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  mesh_.Use();
  glUniformMatrix4fv(mesh_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  SetVector3(mesh_.Uniform("uSunDirection"), list.sunDirection);
  SetVector3(mesh_.Uniform("uSunColor"), {0.78f, 0.74f, 0.66f});
  SetVector3(mesh_.Uniform("uSkyColor"), {0.62f, 0.66f, 0.74f});
  SetVector3(mesh_.Uniform("uGroundColor"), {0.42f, 0.38f, 0.34f});
  SetVector3(mesh_.Uniform("uCameraPosition"), list.cameraPosition);
  SetVector3(mesh_.Uniform("uHazeColor"), {list.clearColor.r, list.clearColor.g, list.clearColor.b});
  glUniform2f(mesh_.Uniform("uHazeRange"), 45, 160);
  const ViewFrustum frustum(viewProjection);
  // The matrix's fourth column is where the shape's origin lands in the world, and the radius is
  // measured about that origin, so together they make a sphere around the instance.
  auto inView = [&](size_t shape, const MeshInstance& instance) {
    return frustum.MayShow(glm::vec3(instance.model[3]),
                           BoundingRadius(instance.model, meshes_[shape].radius));
  };
  std::vector<MeshInstance> opaque, translucent;
  for (size_t shape = 0; shape < list.meshes.size(); ++shape) {
    const auto& instances = list.meshes[shape];
    stats_.meshInstances += instances.size();
    opaque.clear();
    // The tests here and in the second loop meet at 0.999, so an instance with alpha 0.9995 is
    // drawn once, among the solid ones.
    for (const MeshInstance& instance : instances)
      if (instance.color.a >= 0.999f && inView(shape, instance)) opaque.push_back(instance);
    // Near to far: what stands behind something drawn already fails the depth test before it is shaded.
    std::stable_sort(opaque.begin(), opaque.end(), [&](const MeshInstance& a, const MeshInstance& b) {
      // Distance is measured along the camera's forward direction: something 10 ahead and 3 to the
      // side counts as 10. The sorting is within one shape, and ties keep the list's order.
      return glm::dot(glm::vec3(a.model[3]) - list.cameraPosition, list.cameraForward) <
             glm::dot(glm::vec3(b.model[3]) - list.cameraPosition, list.cameraForward);
    });
    DrawInstances(shape, opaque);
  }
  // Solid meshes still hide translucent ones, but these write no depth, so they do not cut holes
  // in one another or in later passes.
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  for (size_t shape = 0; shape < list.meshes.size(); ++shape) {
    translucent.clear();
    for (const MeshInstance& instance : list.meshes[shape])
      if (instance.color.a < 0.999f && inView(shape, instance)) translucent.push_back(instance);
    DrawInstances(shape, translucent);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawInstances(size_t shape, const std::vector<MeshInstance>& instances) {
  if (instances.empty()) return;
  stats_.meshInstancesDrawn += instances.size();
  UploadInstances(instances);
  glBindVertexArray(meshes_[shape].vao);
  glDrawElementsInstanced(GL_TRIANGLES, meshes_[shape].indexCount, GL_UNSIGNED_SHORT, nullptr,
                          GLsizei(instances.size()));
  ++stats_.drawCalls;
}

void GlRenderer::DrawShadows(const DrawList& list, const glm::mat4& viewProjection) {
  engine::TraceSpan span("draw shadows", "render");
  // A sun near or below the horizon gives no shadows: at y = -0.05 they would already stretch 20
  // units along the ray per unit of height.
  if (list.sunDirection.y >= -0.05f) return;
  // A closed caster's faces toward the sun cover its whole shadow: the others are left out.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  glEnable(GL_STENCIL_TEST);
  // A pixel takes shadow once: its stencil must be 0, as cleared by Render, and the first shadow
  // raises it to 1. Otherwise two overlapping shadows of alpha 0.3 would leave 0.7 × 0.7 = 0.49 of
  // the ground's colour instead of 0.7.
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // The negative offset pulls shadows toward the viewer in depth, and the plane is raised by 0.01
  // for the same reason: at equal depth, shadow and ground would flicker.
  glPolygonOffset(-2, -4);
  shadow_.Use();
  glUniformMatrix4fv(shadow_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  SetVector3(shadow_.Uniform("uSunDirection"), list.sunDirection);
  glUniform1f(shadow_.Uniform("uPlaneHeight"), list.shadowPlaneHeight + 0.01f);
  glUniform4f(shadow_.Uniform("uShadowColor"), 0.12f, 0.1f, 0.18f, 0.3f);
  // A shadow lies between its caster and the caster's foot on the ground along the sun, stretched by the
  // sun's slant: the sphere about that stretch is tested.
  const ViewFrustum frustum(viewProjection);
  // Length along the ray per unit of height: with y = -0.5 it is 2, so a caster 3 above the plane
  // has its foot 6 along the ray. The early return already keeps -y above 0.05.
  const float slant = 1 / std::max(-list.sunDirection.y, 0.05f);
  std::vector<MeshInstance> casters;
  for (size_t shape = 0; shape < list.meshes.size(); ++shape) {
    casters.clear();
    for (const MeshInstance& instance : list.meshes[shape]) {
      if (!instance.castsShadow || instance.color.a <= 0.5f) continue;
      const glm::vec3 center(instance.model[3]);
      const float above = std::max(center.y - list.shadowPlaneHeight, 0.0f);
      const glm::vec3 foot = center + list.sunDirection * (above * slant);
      const float radius = BoundingRadius(instance.model, meshes_[shape].radius) * slant;
      // With centre and foot 6 apart and a stretched radius of 1, the sphere sits at their
      // midpoint with radius 1 + 3 = 4.
      if (frustum.MayShow((center + foot) * 0.5f, radius + glm::length(foot - center) * 0.5f))
        casters.push_back(instance);
    }
    // Drawn without DrawInstances, so shadows count in drawCalls but not in meshInstancesDrawn.
    if (casters.empty()) continue;
    UploadInstances(casters);
    glBindVertexArray(meshes_[shape].vao);
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[shape].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            GLsizei(casters.size()));
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDisable(GL_STENCIL_TEST);
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawSprites(const DrawList& list, const glm::mat4& viewProjection) {
  engine::TraceSpan span("draw sprites", "render");
  if (list.sprites.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  sprite_.Use();
  glUniformMatrix4fv(sprite_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(sprite_.Uniform("uTexture"), 0);
  GLint model = sprite_.Uniform("uModel"), color = sprite_.Uniform("uColor"), mode = sprite_.Uniform("uMode"),
        fill = sprite_.Uniform("uFill");
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao_);
  for (const SpriteDraw& draw : list.sprites) {
    // Such a sprite shows through whatever stands before it; the test comes back on afterwards so
    // that the next one can be hidden.
    if (draw.overScene) glDisable(GL_DEPTH_TEST);
    glUniformMatrix4fv(model, 1, GL_FALSE, &draw.model[0][0]);
    glUniform4f(color, draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    glUniform1i(mode, draw.fillRing ? 1 : 0);
    glUniform1f(fill, draw.fillAmount);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(draw.fillRing ? "" : draw.sprite));
    glDrawArrays(GL_TRIANGLES, 0, 6);
    ++stats_.drawCalls;
    if (draw.overScene) glEnable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawParticles(const DrawList& list, const glm::mat4& viewProjection) {
  engine::TraceSpan span("draw particles", "render");
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  particle_.Use();
  glUniformMatrix4fv(particle_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  SetVector3(particle_.Uniform("uRight"), list.cameraRight);
  SetVector3(particle_.Uniform("uUp"), list.cameraUp);
  glUniform1i(particle_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(particleVao_);
  for (const ParticleBatch& batch : list.particles) {
    if (batch.particles.empty()) continue;
    stats_.particles += batch.particles.size();
    scratch_.resize(batch.particles.size() * kParticleFloats);
    float* out = scratch_.data();
    for (const ParticleInstance& p : batch.particles) {
      const float values[kParticleFloats] = {p.position.x, p.position.y, p.position.z, p.size,    p.color.r,
                                             p.color.g,    p.color.b,    p.color.a,    p.rotation};
      std::copy(values, values + kParticleFloats, out);
      out += kParticleFloats;
    }
    // glBufferData fills the buffer bound to GL_ARRAY_BUFFER, and binding a vertex array does not
    // change that binding, so it is set here.
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_STREAM_DRAW);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.sprite));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(batch.particles.size()));
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawWorldText(const DrawList& list, const glm::mat4& viewProjection) {
  engine::TraceSpan span("draw labels", "render");
  if (list.worldText.empty()) return;
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glDepthMask(GL_FALSE);
  text_.Use();
  glUniformMatrix4fv(text_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
  glUniform1i(text_.Uniform("uFont"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.font());
  glBindVertexArray(textVao_);
  glBindBuffer(GL_ARRAY_BUFFER, textBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.worldText.size() * sizeof(TextVertex)), list.worldText.data(),
               GL_STREAM_DRAW);
  // Labels (prices, counters, floaters) are read over whatever stands in front of them.
  glDisable(GL_DEPTH_TEST);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(list.worldText.size()));
  glEnable(GL_DEPTH_TEST);
  ++stats_.drawCalls;
  glDepthMask(GL_TRUE);
}

// With the depth test off, depth is neither compared nor written: later batches cover earlier
// ones, so uiBatches must run from back to front.
void GlRenderer::DrawUi(const DrawList& list, int width, int height) {
  engine::TraceSpan span("draw ui", "render");
  if (list.ui.empty()) return;
  stats_.uiVertices = list.ui.size();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  ui_.Use();
  glUniform2f(ui_.Uniform("uScreen"), float(width), float(height));
  glUniform1i(ui_.Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  // The vertices of all batches go up at once, and each batch then draws its range, with
  // firstVertex counted from the start of list.ui.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.ui.size() * sizeof(UiVertex)), list.ui.data(),
               GL_STREAM_DRAW);
  for (const UiBatch& batch : list.uiBatches) {
    glBindTexture(GL_TEXTURE_2D, textures_.Get(batch.texture));
    glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
    ++stats_.drawCalls;
  }
  glEnable(GL_DEPTH_TEST);
}

}  // namespace backend
