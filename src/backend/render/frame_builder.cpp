/*
 * Collects what the scene and its interface show into a DrawList, without drawing anything itself.
 * A pass reads the camera, gathers the areas labels must avoid, walks the scene's objects
 * component by component, sorts the sprites and then walks the screen canvases depth first. Camera
 * axes and avoidance areas have to be in place before the first label, and a camera-facing label
 * placed on the screen becomes an obstacle to those visited later. glyphs_, labelKeepOut_ and
 * placedLabels_ are working storage shared by the methods and overwritten during the pass.
 */
#include "backend/render/frame_builder.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"
#include "platform/ui/body_keep_out.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label_keep_out.h"
#include "platform/ui/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/ui/ui_transform.h"

namespace backend {
namespace {

// Labels keep this many pixels inside the screen's edges.
constexpr float kEdgeMargin = 4;
// Moves tried in a row to clear a label of the interface, the figures and the labels drawn before it.
constexpr int kRoundsAmongLabels = 5;
// Among them a label rather goes up, clear of what it labels (a pixel down counts this many).
constexpr float kDownwardCostAmongLabels = 3;

using engine::Color;
using engine::Vector2;
using engine::Vector3;

// Alpha is multiplied like the colours, so two half-transparent inputs give 0.5 * 0.5 = 0.25.
// Nothing is clamped, and factors above 1 brighten.
Color Multiply(const Color& a, const Color& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The rightmost factor acts first: scale, then rotation, then translation. A part's position is
// therefore unaffected by its own scale or rotation.
glm::mat4 PartMatrix(const ModelPart& part) {
  return glm::translate(glm::mat4(1), part.position) * glm::mat4_cast(engine::math::Euler(part.euler)) *
         glm::scale(glm::mat4(1), part.scale);
}

// Stands in the same field as sprite names, so StartUiBatch separates glyph quads from sprite
// quads by a plain string comparison.
const std::string kFontTexture = "#font";

}  // namespace

void FrameBuilder::Build(engine::Engine& engine, DrawList& out) {
  // Text may add glyphs to the font atlas; should that move glyphs already laid out in this frame
  // (the atlas grew or was rebuilt), build the frame again with the settled atlas.
  for (int attempt = 0; attempt < 3; ++attempt) {
    // Read before the pass, because the layout calls inside it are what may change the number.
    uint64_t generation = font_.layoutGeneration();
    BuildOnce(engine, out);
    // An unchanged generation means every texture coordinate in the list still fits the atlas. The
    // loop stops after three passes in any case, which bounds the time spent on one frame.
    if (generation == font_.layoutGeneration()) break;
  }
}

void FrameBuilder::BuildOnce(engine::Engine& engine, DrawList& out) {
  // Build may run this several times on the same list, so the results of the pass before have to
  // go first.
  out.Clear();
  out.screenWidth = engine::Screen::width();
  out.screenHeight = engine::Screen::height();
  engine::Camera* camera = engine::Camera::main();
  if (!camera) {
    // Without a main camera the last one in the list of all cameras is used; with no camera at
    // all, sprites and labels are left out below.
    auto cameras = engine::Camera::allCameras();
    camera = cameras.empty() ? nullptr : cameras.back();
  }
  if (camera) {
    out.hasCamera = true;
    out.view = camera->worldToCameraMatrix();
    out.projection = camera->projectionMatrix();
    out.cameraPosition = camera->transform().position();
    out.cameraRight = camera->transform().right();
    out.cameraUp = camera->transform().up();
    out.cameraForward = camera->transform().forward();
    out.clearColor = camera->backgroundColor;
  }
  // Computed once per pass and shared by all labels; KeepOutFor copies it and adds what differs
  // from label to label.
  keepOut_ = engine::LabelKeepOut::ActiveRectsAndEdges(static_cast<float>(out.screenWidth),
                                                       static_cast<float>(out.screenHeight), kEdgeMargin);
  bodies_ = camera ? engine::BodyKeepOut::ActiveRects(*camera) : std::vector<engine::BodyKeepOut::Shown>{};
  // Rectangles left from an earlier pass would make labels dodge their own former places.
  placedLabels_.clear();
  engine.scene().VisitObjects([&](engine::GameObject& object) {
    // Returns from the callback for this object, not from the walk.
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components()) {
      if (!component->enabled() || component->destroyRequested()) continue;
      engine::Component* c = component.get();
      if (auto* mesh = dynamic_cast<engine::MeshRenderer*>(c)) {
        AddMesh(*mesh, out);
      } else if (auto* sprite = dynamic_cast<engine::SpriteRenderer*>(c)) {
        // AddSprite needs the camera's position and forward axis for its sort depth. Meshes and
        // particles store world data and are collected without a camera too.
        if (camera) AddSprite(*sprite, out);
      } else if (auto* particles = dynamic_cast<engine::ParticleSystem*>(c)) {
        AddParticles(*particles, out);
      } else if (auto* label = dynamic_cast<engine::TextLabel*>(c)) {
        if (camera) AddLabel(*label, *camera, out);
      }
    }
  });
  // Lower sorting orders come first and, within one order, farther sprites before nearer ones, as
  // blending needs. Sprites given as (order, depth) = (0, 5), (1, 20), (0, 9) end as (0, 9), (0,
  // 5), (1, 20). The sort is stable, so full ties keep the order of the walk and do not swap
  // between frames.
  std::stable_sort(out.sprites.begin(), out.sprites.end(), [](const SpriteDraw& a, const SpriteDraw& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    return a.viewDepth > b.viewDepth;
  });
  // Canvases follow the scene walk, so labels draw on the font atlas before the interface texts
  // do. World-space canvases are passed over here.
  if (auto* ui = engine.FindSystem<engine::UISystem>())
    for (engine::Canvas* canvas : ui->RootCanvases())
      if (canvas->renderMode != engine::RenderMode::WorldSpace) AddCanvas(*canvas, out);
}

void FrameBuilder::PrepareGlyphs(engine::Engine& engine, const FontAtlas& font) {
  // The number of glyphs made ahead is capped by FontAtlas::kMaxPrepared, so digits and the slash
  // are asked for before the scene's texts can use up the places.
  font.Prepare("0123456789/");
  engine.scene().VisitObjects([&](engine::GameObject& object) {
    if (!object.activeInHierarchy()) return;
    // Unlike BuildOnce, this does not look at enabled(), so the texts of disabled components on
    // active objects are prepared as well.
    for (const auto& component : object.components()) {
      if (auto* label = dynamic_cast<engine::TextLabel*>(component.get()))
        font.Prepare(label->text);
      else if (auto* text = dynamic_cast<engine::UIText*>(component.get()))
        font.Prepare(text->text);
    }
  });
}

void FrameBuilder::AddMesh(const engine::MeshRenderer& renderer, DrawList& out) {
  glm::mat4 model = renderer.transform().localToWorldMatrix();
  const Color& color = renderer.material.GetColor();
  NoteFallbacks(renderer.material, engine::Sprite(), renderer.gameObject(), out);
  engine::PrimitiveMesh primitive = renderer.primitive();
  if (primitive != engine::PrimitiveMesh::Model) {
    MeshShape shape = ShapeOf(primitive);
    // A plane or quad given as a primitive casts no shadow, whatever castShadows says. Parts of a
    // model with these shapes do follow castShadows.
    bool flat = shape == MeshShape::Plane || shape == MeshShape::Quad;
    out.meshes[size_t(shape)].push_back({model, color, renderer.castShadows && !flat});
    return;
  }
  const std::vector<ModelPart>* parts = FindModel(renderer.mesh);
  if (!parts) {
    if (warnedModels_.insert(renderer.mesh).second)
      engine::Log::Warning("MeshRenderer on " + renderer.gameObject().path() + ": unknown model \"" +
                           renderer.mesh + "\"; drawn as a box");
    out.meshes[size_t(MeshShape::Box)].push_back({model, color, renderer.castShadows});
    out.standIns.push_back(&renderer.gameObject());
    return;
  }
  // Part matrices are relative to the model, so the object's matrix stands on the left. Parts that
  // are not tinted keep their own colour and ignore the material's.
  for (const ModelPart& part : *parts)
    out.meshes[size_t(part.shape)].push_back({model * PartMatrix(part),
                                              part.tinted ? Multiply(part.color, color) : part.color,
                                              renderer.castShadows});
}

void FrameBuilder::AddSprite(const engine::SpriteRenderer& renderer, DrawList& out) {
  Vector2 size = renderer.drawSize();
  // The sprite is a unit shape scaled to its draw size. A flip is a negative scale on one axis,
  // which also reverses the winding of the triangles unless both axes are flipped.
  glm::mat4 model = renderer.transform().localToWorldMatrix() *
                    glm::scale(glm::mat4(1), Vector3(renderer.flipX ? -size.x : size.x,
                                                     renderer.flipY ? -size.y : size.y, 1));
  NoteFallbacks(renderer.material, renderer.sprite, renderer.gameObject(), out);
  SpriteDraw draw;
  draw.model = model;
  draw.color = Multiply(renderer.color, renderer.material.GetColor());
  draw.sprite = renderer.sprite.name;
  draw.fillRing = renderer.material.shader == "FillRing";
  draw.fillAmount = engine::math::Clamp01(renderer.material.GetFloat(engine::Material::kFillAmount));
  // Depth is measured along the camera's forward axis, not as straight distance: a sprite 4 units
  // ahead and 3 to the side has depth 4, not 5. The sort in BuildOnce uses it.
  draw.viewDepth = glm::dot(renderer.transform().position() - out.cameraPosition, out.cameraForward);
  draw.sortingOrder = renderer.sortingOrder;
  draw.overScene = renderer.overScene;
  out.sprites.push_back(draw);
}

void FrameBuilder::NoteFallbacks(const engine::Material& material, const engine::Sprite& sprite,
                                 const engine::GameObject& object, DrawList& out) {
  if (!material.HasKnownShader())
    out.fallbacks.push_back({&object, "shader \"" + material.shader + "\" unknown"});
  if (engine::SpriteLibrary::Missing(sprite.name))
    out.fallbacks.push_back({&object, "sprite \"" + sprite.name + "\" missing"});
}

void FrameBuilder::AddParticles(const engine::ParticleSystem& system, DrawList& out) {
  // An empty system leaves before the sprite check, so a missing sprite is noted once there are
  // particles to show.
  if (system.particleCount() == 0) return;
  const std::string& sprite = system.look.sprite.name;
  if (engine::SpriteLibrary::Missing(sprite))
    out.fallbacks.push_back({&system.gameObject(), "sprite \"" + sprite + "\" missing"});
  // Systems with the same sprite share a batch. Batches stand in the order in which their sprites
  // first appear, and the search is linear.
  auto batch = std::find_if(out.particles.begin(), out.particles.end(),
                            [&](const ParticleBatch& b) { return b.sprite == sprite; });
  // insert returns an iterator to the new element; an end iterator kept from the search would not
  // point at it. No batch is added further down, so the iterator stays valid through the loop.
  if (batch == out.particles.end())
    batch = out.particles.insert(out.particles.end(), ParticleBatch{sprite, {}});
  const auto& look = system.look;
  for (const engine::Particle& particle : system.particles()) {
    float age = particle.age01();
    Color color = particle.startColor;
    // The end colour works as a factor that starts at 1 and reaches its full effect at age 1. With
    // endColor.r = 0.5 and age 0.5 the start colour's red is multiplied by 0.75.
    color.r *= engine::math::LerpUnclamped(1, look.endColor.r, age);
    color.g *= engine::math::LerpUnclamped(1, look.endColor.g, age);
    color.b *= engine::math::LerpUnclamped(1, look.endColor.b, age);
    color.a *= engine::math::LerpUnclamped(1, look.endColor.a, age);
    // Two ramps multiply. The first falls over the last 30 percent of life, so age 0.85 gives 0.15
    // / 0.3 = 0.5. The second starts at 0.2 and reaches 1 at age 0.04, since 0.04 / 0.05 + 0.2 =
    // 1.
    if (look.fadeOut) color.a *= std::min(1.0f, (1 - age) / 0.3f) * std::min(1.0f, age / 0.05f + 0.2f);
    if (color.a <= 0.002f) continue;
    float size = particle.startSize * engine::math::LerpUnclamped(1, look.endSizeMultiplier, age);
    // Particle rotation is held in degrees and handed on in radians.
    batch->particles.push_back(
        {system.WorldPositionOf(particle), size, color, particle.rotation * engine::math::kDeg2Rad});
  }
}

// The screen rectangle (pixels) of the glyphs laid out for a label anchored at `anchor`.
engine::Rect FrameBuilder::TextScreenRect(const Vector3& anchor, float lineHeight, float depth,
                                          const engine::Camera& camera) const {
  // front() needs at least one glyph; AddLabel returns before calling this when the layout is
  // empty.
  float minX = glyphs_.front().min.x, maxX = glyphs_.front().max.x;
  float minY = glyphs_.front().min.y, maxY = glyphs_.front().max.y;
  for (const PlacedGlyph& g : glyphs_) {
    minX = std::min(minX, g.min.x);
    maxX = std::max(maxX, g.max.x);
    minY = std::min(minY, g.min.y);
    maxY = std::max(maxY, g.max.y);
  }
  const float pixelsPerLine = lineHeight * static_cast<float>(camera.pixelHeight()) /
                              (2 * std::tan(camera.fieldOfView * engine::math::kDeg2Rad / 2) * depth);
  // Glyph boxes and screen points both count y upwards here, so the box is added to the anchor
  // without a flip.
  const Vector3 at = camera.WorldToScreenPoint(anchor);
  return engine::Rect(at.x + minX * pixelsPerLine, at.y + minY * pixelsPerLine, (maxX - minX) * pixelsPerLine,
                      (maxY - minY) * pixelsPerLine);
}

// World offset that moves a camera-facing label's text off the user interface it would sit under and
// inside the screen's edges; none when no place on the screen is clear.
std::optional<Vector3> FrameBuilder::KeepOutShift(const engine::Rect& text, float lineHeight, float depth,
                                                  const engine::Camera& camera,
                                                  const std::vector<engine::Rect>& keepOut,
                                                  const DrawList& out, int rounds, float downwardCost) const {
  // A label wholly off the screen stays there: its object is out of view.
  if (text.xMax() <= 0 || text.yMax() <= 0 || text.xMin() >= static_cast<float>(out.screenWidth) ||
      text.yMin() >= static_cast<float>(out.screenHeight))
    return Vector3(0);
  // The results have different meanings for the caller: a zero vector says the label may be drawn
  // where it is, while nullopt says no clear place was found and PlaceLabel may retry with fewer
  // areas.
  const engine::Vector2 offset = engine::LabelKeepOut::OffsetOutOf(text, keepOut, rounds, downwardCost);
  // A zero offset can mean that the text was clear already or that no way out was found, so the
  // overlap is tested again. The comparisons are strict: a text ending at x = 100 does not overlap
  // an area starting at 100.
  if (offset.x == 0 && offset.y == 0) {
    for (const engine::Rect& area : keepOut)
      if (text.xMin() < area.xMax() && area.xMin() < text.xMax() && text.yMin() < area.yMax() &&
          area.yMin() < text.yMax())
        return std::nullopt;
    return Vector3(0);
  }
  // Clear only beyond the screen: no place on it.
  if (std::abs(offset.x) > static_cast<float>(out.screenWidth) ||
      std::abs(offset.y) > static_cast<float>(out.screenHeight))
    return std::nullopt;
  const float pixelsPerLine = lineHeight * static_cast<float>(camera.pixelHeight()) /
                              (2 * std::tan(camera.fieldOfView * engine::math::kDeg2Rad / 2) * depth);
  // The line height cancels out, leaving the world size of one pixel at this depth. In a view
  // 11.55 units and 1080 pixels high that is about 0.0107, so a move of 20 pixels becomes about
  // 0.21 units.
  const float worldPerPixel = lineHeight / pixelsPerLine;
  // Moving along the camera's right and up axes leaves the depth unchanged, so the text keeps its
  // size on the screen.
  return out.cameraRight * (offset.x * worldPerPixel) + out.cameraUp * (offset.y * worldPerPixel);
}

// What a label keeps clear of: the interface and the screen's edges, every figure but its own and,
// when `others` is set, the labels drawn before it in this frame.
const std::vector<engine::Rect>& FrameBuilder::KeepOutFor(const engine::TextLabel& label, bool others) {
  // The returned reference is to this member, so the next call overwrites what an earlier caller
  // was given. PlaceLabel finishes with each result before asking again.
  labelKeepOut_ = keepOut_;
  // A label's own figure is left out, otherwise the label would be pushed away from the very
  // object it belongs to.
  for (const engine::BodyKeepOut::Shown& body : bodies_)
    if (!engine::BodyKeepOut::Owns(*body.owner, label.gameObject())) labelKeepOut_.push_back(body.screen);
  if (others) labelKeepOut_.insert(labelKeepOut_.end(), placedLabels_.begin(), placedLabels_.end());
  return labelKeepOut_;
}

// The move that puts a label clear of everything it keeps out of. Where no place on the screen is
// clear of it all, the other labels, then the figures are given up (overlapping a label or the hero
// beats not showing); none when even the interface cannot be cleared.
std::optional<Vector3> FrameBuilder::PlaceLabel(const engine::TextLabel& label, const engine::Rect& text,
                                                float lineHeight, float depth, const engine::Camera& camera,
                                                const DrawList& out) {
  // The fullest set of areas is tried first, with more rounds and a higher price for moving down
  // than the later tries ask for.
  if (std::optional<Vector3> shift = KeepOutShift(text, lineHeight, depth, camera, KeepOutFor(label, true),
                                                  out, kRoundsAmongLabels, kDownwardCostAmongLabels))
    return shift;
  // Without earlier labels this try would face the same areas as the first one, so it is skipped.
  if (!placedLabels_.empty())
    if (std::optional<Vector3> shift =
            KeepOutShift(text, lineHeight, depth, camera, KeepOutFor(label, false), out))
      return shift;
  // With no figures, one of the tries above has already run against the interface and the screen's
  // edges alone, so there is nothing left to give up.
  if (bodies_.empty()) return std::nullopt;
  return KeepOutShift(text, lineHeight, depth, camera, keepOut_, out);
}

void FrameBuilder::AddLabel(const engine::TextLabel& label, const engine::Camera& camera, DrawList& out) {
  if (label.text.empty() || label.color.a <= 0) return;
  const engine::Transform& t = label.transform();
  // The absolute value keeps the height positive for an object mirrored vertically.
  float lineHeight = label.lineHeight() * std::abs(t.lossyScale().y);
  // A zero height would also give zero pixels per line, and KeepOutShift would divide zero by
  // zero.
  if (lineHeight <= 0) return;
  Vector3 anchor = t.position();
  Vector3 right = label.faceCamera ? out.cameraRight : t.right();
  Vector3 up = label.faceCamera ? out.cameraUp : t.up();
  float depth = glm::dot(anchor - out.cameraPosition, out.cameraForward);
  // Text at or behind the near plane is dropped. With a near plane that is not negative, this also
  // keeps depth above zero for the divisions that follow.
  if (depth <= camera.nearClipPlane) return;
  float pixelsPerLine =
      lineHeight * out.screenHeight / (2 * std::tan(camera.fieldOfView * engine::math::kDeg2Rad / 2) * depth);
  // How much the distance field changes across one screen pixel. The lower bound of one pixel per
  // line limits the value for tiny, far text.
  float pixelDistance = font_.distancePerLine() / std::max(1.0f, pixelsPerLine);
  // The outline ends where the field has dropped by the outline's width below the glyph edge. With
  // edge 0.5 and 4 per line, a width of 0.05 gives 0.3; a width of 0.1 would give 0.1 and is held
  // at 0.12.
  float outlineEdge = std::max(0.12f, font_.edgeValue() - label.outlineWidth * font_.distancePerLine());
  // Holds the glyph edge, the outline edge and three quarters of a pixel's distance. Without an
  // outline the first two are equal, which leaves no band between them.
  Vector3 edges(font_.edgeValue(), label.outlineWidth > 0 ? outlineEdge : font_.edgeValue(),
                pixelDistance * 0.75f);
  // The vector is reused for every text, and TextScreenRect reads it rather than taking the glyphs
  // as an argument, so it must hold this label's layout until the quads are written.
  glyphs_.clear();
  font_.Layout(label.text, engine::HorizontalPlacement(label.alignment),
               engine::VerticalPlacement(label.alignment), glyphs_);
  if (glyphs_.empty()) return;
  // Labels with a fixed orientation stay where they are. They are not recorded either, so other
  // labels do not avoid them.
  if (label.faceCamera) {
    const std::optional<Vector3> shift =
        PlaceLabel(label, TextScreenRect(anchor, lineHeight, depth, camera), lineHeight, depth, camera, out);
    if (!shift) return;  // under the interface with no place on the screen clear of it: not drawn
    anchor += *shift;
    // Measured again because the anchor has moved; the old depth still holds, as the shift runs
    // parallel to the screen.
    const engine::Rect drawn = TextScreenRect(anchor, lineHeight, depth, camera);
    out.labels.push_back({&label.gameObject(), drawn});
    // Off-screen labels are still reported in out.labels, but they do not become obstacles for
    // later ones.
    if (drawn.xMax() > 0 && drawn.yMax() > 0 && drawn.xMin() < static_cast<float>(out.screenWidth) &&
        drawn.yMin() < static_cast<float>(out.screenHeight))
      placedLabels_.push_back(drawn);
  }
  for (const PlacedGlyph& g : glyphs_) {
    // Glyph positions are in line heights, so they are scaled by the line height along the text's
    // two axes in the world.
    auto at = [&](float x, float y) { return anchor + right * (x * lineHeight) + up * (y * lineHeight); };
    TextVertex v0{at(g.min.x, g.min.y), {g.uvMin.x, g.uvMin.y}, label.color, label.outlineColor, edges};
    TextVertex v1{at(g.min.x, g.max.y), {g.uvMin.x, g.uvMax.y}, label.color, label.outlineColor, edges};
    TextVertex v2{at(g.max.x, g.max.y), {g.uvMax.x, g.uvMax.y}, label.color, label.outlineColor, edges};
    TextVertex v3{at(g.max.x, g.min.y), {g.uvMax.x, g.uvMin.y}, label.color, label.outlineColor, edges};
    // Corners run bottom left, top left, top right, bottom right. The two triangles share the
    // diagonal from v0 to v2, giving six vertices per glyph without an index list.
    out.worldText.insert(out.worldText.end(), {v0, v1, v2, v0, v2, v3});
  }
}

void FrameBuilder::AddCanvas(engine::Canvas& root, DrawList& out) {
  AddUiObject(root.gameObject(), out);
}

void FrameBuilder::AddUiObject(engine::GameObject& object, DrawList& out) {
  // An inactive object ends the walk for its whole subtree, whereas a disabled component below
  // skips just itself and the children are still visited.
  if (!object.activeInHierarchy()) return;
  for (const auto& component : object.components()) {
    if (!component->enabled() || component->destroyRequested()) continue;
    engine::Component* c = component.get();
    if (auto* image = dynamic_cast<engine::Image*>(c))
      AddImage(*image, out);
    else if (auto* text = dynamic_cast<engine::UIText*>(c))
      AddUiText(*text, out);
    else if (auto* slider = dynamic_cast<engine::Slider*>(c))
      AddSlider(*slider, out);
  }
  const auto& children = object.transform().children();
  // Parents are written before their children and earlier siblings before later ones. Interface
  // quads are not sorted afterwards, so this order is the one the draw list keeps.
  for (size_t i = 0; i < children.size(); ++i) AddUiObject(children[i]->gameObject(), out);
}

// Merges a quad into the last batch when the texture is the same, and otherwise opens a batch
// starting at the current end of out.ui. Comparing with the last batch alone preserves the order:
// textures a, a, b, a give three batches, not two.
void FrameBuilder::StartUiBatch(const std::string& texture, DrawList& out) {
  if (out.uiBatches.empty() || out.uiBatches.back().texture != texture)
    out.uiBatches.push_back({texture, static_cast<int>(out.ui.size()), 0});
}

void FrameBuilder::PushUiQuad(const std::string& texture, const Vector3 corners[4], const Vector2 uv[4],
                              const Color& color, DrawList& out, float mode, engine::Vector4 params,
                              Color extra) {
  // Has to come before the vertices are inserted, since a new batch takes the present size of
  // out.ui as its first vertex.
  StartUiBatch(texture, out);
  // The meaning of params and extra depends on mode: AddUiText passes 1 with its edge values and
  // the outline colour, AddImage passes 2 with its angles and the centre of a radial fill.
  auto vertex = [&](int i) { return UiVertex{Vector2(corners[i]), uv[i], color, extra, params, mode}; };
  out.ui.insert(out.ui.end(), {vertex(0), vertex(1), vertex(2), vertex(0), vertex(2), vertex(3)});
  out.uiBatches.back().vertexCount += 6;
}

void FrameBuilder::AddImage(const engine::Image& image, DrawList& out) {
  const engine::UITransform* rect = image.rectTransformOrNull();
  if (!rect || image.color.a <= 0.002f) return;
  engine::Rect r = rect->rect();
  const engine::Transform& t = rect->transform();
  auto world = [&](float x, float y) { return t.TransformPoint({x, y, 0}); };
  Color color = image.color;
  color.a = engine::math::Clamp01(color.a);
  if (engine::SpriteLibrary::Missing(image.sprite.name))
    out.fallbacks.push_back({&image.gameObject(), "sprite \"" + image.sprite.name + "\" missing"});
  const std::string& texture = image.sprite.name;
  float x0 = r.xMin(), y0 = r.yMin(), x1 = r.xMax(), y1 = r.yMax();
  // Fits the sprite's proportions inside the rectangle and centres it. A 50 by 50 sprite in a 200
  // by 100 rectangle gets scale min(4, 2) = 2, so it covers 100 by 100 with 50 units free on
  // either side.
  if (image.preserveAspect && image.sprite) {
    Vector2 native = image.sprite.nativeSize();
    if (native.x > 0 && native.y > 0) {
      float scale = std::min(r.width / native.x, r.height / native.y);
      Vector2 size = native * scale, centre = r.center();
      x0 = centre.x - size.x / 2, x1 = centre.x + size.x / 2, y0 = centre.y - size.y / 2,
      y1 = centre.y + size.y / 2;
    }
  }
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  float amount = engine::math::Clamp01(image.fillAmount());
  bool filled = image.type == engine::ImageType::Filled;
  if (filled && amount <= 0) return;
  // Position and texture coordinate are cut by the same share, so the picture is cropped instead
  // of squeezed. From the right edge, with x from 0 to 100 and amount 0.25, the quad starts at x =
  // 75 and u = 0.75.
  if (filled && image.fillMethod == engine::FillMethod::Horizontal) {
    if (image.fillOrigin == 1) {
      x0 = x1 - (x1 - x0) * amount, u0 = 1 - amount;
    } else {
      x1 = x0 + (x1 - x0) * amount, u1 = amount;
    }
  } else if (filled && image.fillMethod == engine::FillMethod::Vertical) {
    // The same crop along y, where origin 1 keeps the top part because v grows upwards with y.
    if (image.fillOrigin == 1) {
      y0 = y1 - (y1 - y0) * amount, v0 = 1 - amount;
    } else {
      y1 = y0 + (y1 - y0) * amount, v1 = amount;
    }
  }
  if (image.type == engine::ImageType::Sliced && image.sprite) {
    Vector2 native = image.sprite.nativeSize();
    // The border is a third of the sprite's shorter side, limited to half the target so that
    // opposite borders cannot cross. A 48 by 48 sprite drawn 20 units high gets min(16, 10) = 10.
    float border = std::min({native.x / 3, native.y / 3, (x1 - x0) / 2, (y1 - y0) / 2});
    float xs[4] = {x0, x0 + border, x1 - border, x1}, ys[4] = {y0, y0 + border, y1 - border, y1};
    // The texture is cut into thirds whatever the border's size: corner cells keep the border's
    // size while the middle row and column stretch.
    float us[4] = {0, 1 / 3.0f, 2 / 3.0f, 1}, vs[4] = {0, 1 / 3.0f, 2 / 3.0f, 1};
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) {
        Vector3 corners[4] = {world(xs[i], ys[j]), world(xs[i], ys[j + 1]), world(xs[i + 1], ys[j + 1]),
                              world(xs[i + 1], ys[j])};
        Vector2 uv[4] = {{us[i], vs[j]}, {us[i], vs[j + 1]}, {us[i + 1], vs[j + 1]}, {us[i + 1], vs[j]}};
        PushUiQuad(texture, corners, uv, color, out);
      }
    return;
  }
  Vector3 corners[4] = {world(x0, y0), world(x0, y1), world(x1, y1), world(x1, y0)};
  Vector2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  // A radial fill at amount 1 shows the whole picture, so it takes the plain quad path.
  bool radial =
      filled && amount < 1 &&
      (image.fillMethod == engine::FillMethod::Radial360 ||
       image.fillMethod == engine::FillMethod::Radial180 || image.fillMethod == engine::FillMethod::Radial90);
  if (!radial) {
    PushUiQuad(texture, corners, uv, color, out);
    return;
  }
  // Angles measured from +x, counter-clockwise; origins as the fill's start edge.
  const float pi = engine::math::kPi;
  float span = image.fillMethod == engine::FillMethod::Radial360   ? 2 * pi
               : image.fillMethod == engine::FillMethod::Radial180 ? pi
                                                                   : pi / 2;
  Vector2 centre(0.5f, 0.5f);
  float start = 0;
  // The origin indexes tables of four entries, so a value out of range is brought to the nearest
  // end.
  int origin = std::clamp(image.fillOrigin, 0, 3);
  if (image.fillMethod == engine::FillMethod::Radial360) {
    const float starts[4] = {-pi / 2, 0, pi / 2, pi};  // bottom, right, top, left
    start = starts[origin];
  } else if (image.fillMethod == engine::FillMethod::Radial180) {
    // Centres are in texture coordinates, at the middle of the bottom, left, top and right edges.
    // For the bottom edge a clockwise turn from pi passes left, up and right, covering the upper
    // half plane and with it the quad.
    const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
    const float starts[4] = {pi, pi / 2, 0, -pi / 2};
    centre = centres[origin];
    start = starts[origin];
  } else {
    // Centres are the bottom left, top left, top right and bottom right corners. From the bottom
    // left a clockwise quarter turn goes from pi / 2, straight up, to 0, straight right.
    const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float starts[4] = {pi / 2, 0, -pi / 2, pi};
    centre = centres[origin];
    start = starts[origin];
  }
  float direction = image.fillClockwise ? -1.0f : 1.0f;
  // The quad keeps its full size here, and the fill travels as numbers: amount, start angle,
  // turning direction and full span. The centre uses the first two channels of the extra colour.
  PushUiQuad(texture, corners, uv, color, out, 2, {amount, start, direction, span},
             Color{centre.x, centre.y, 0, 0});
}

void FrameBuilder::AddUiText(const engine::UIText& text, DrawList& out) {
  const engine::UITransform* rect = text.rectTransformOrNull();
  if (!rect || text.text.empty() || text.color.a <= 0.002f) return;
  engine::Rect r = rect->rect();
  float size = text.fontSize;
  float width = font_.Measure(text.text) * size;
  // Text that is too wide is shrunk, and text with room to spare is not enlarged. At size 40 and a
  // measured width of 10 lines it needs 400 units; a rectangle of 300 brings the size to 30. A
  // width of zero sets no limit.
  if (r.width > 0 && width > r.width) size *= r.width / width;
  int lines = font_.LineCount(text.text);
  // Works on the size already fitted to the width, so it can reduce it further. Up to 20 percent
  // more than the height is accepted: three lines of size 30 in a height of 60 exceed 72, so the
  // size becomes 72 / 3 = 24.
  if (r.height > 0 && size * lines > r.height * 1.2f) size = r.height * 1.2f / lines;
  int horizontal = engine::HorizontalPlacement(text.alignment);
  int vertical = engine::VerticalPlacement(text.alignment);
  Vector2 anchor(horizontal < 0   ? r.xMin()
                 : horizontal > 0 ? r.xMax()
                                  : r.center().x,
                 vertical > 0   ? r.yMax()
                 : vertical < 0 ? r.yMin()
                                : r.center().y);
  const engine::Transform& t = rect->transform();
  // No camera is involved, so the size in pixels comes from the transform's scale alone, with a
  // floor of one pixel to limit the distance computed next.
  float pixelsPerLine = std::max(1.0f, size * std::abs(t.lossyScale().y));
  float pixelDistance = font_.distancePerLine() / pixelsPerLine;
  float outlineEdge = std::max(0.12f, font_.edgeValue() - text.outlineWidth * font_.distancePerLine());
  engine::Vector4 params(font_.edgeValue(), text.outlineWidth > 0 ? outlineEdge : font_.edgeValue(),
                         pixelDistance * 0.75f, 0);
  Color color = text.color;
  color.a = engine::math::Clamp01(color.a);
  glyphs_.clear();
  font_.Layout(text.text, horizontal, vertical, glyphs_);
  for (const PlacedGlyph& g : glyphs_) {
    auto world = [&](float x, float y) {
      // Glyph offsets are scaled by the fitted size in the rectangle's own space, then
      // transformed, so rotation and scale of the element apply to the text too.
      return t.TransformPoint({anchor.x + x * size, anchor.y + y * size, 0});
    };
    Vector3 corners[4] = {world(g.min.x, g.min.y), world(g.min.x, g.max.y), world(g.max.x, g.max.y),
                          world(g.max.x, g.min.y)};
    Vector2 uv[4] = {
        {g.uvMin.x, g.uvMin.y}, {g.uvMin.x, g.uvMax.y}, {g.uvMax.x, g.uvMax.y}, {g.uvMax.x, g.uvMin.y}};
    PushUiQuad(kFontTexture, corners, uv, color, out, 1, params, text.outlineColor);
  }
}

void FrameBuilder::AddSlider(const engine::Slider& slider, DrawList& out) {
  if (slider.fillRect.get()) return;  // its fill element draws itself
  const engine::UITransform* rect = slider.gameObject().GetComponent<engine::UITransform>();
  if (!rect) return;
  engine::Rect r = rect->rect();
  const engine::Transform& t = rect->transform();
  auto quad = [&](float x0, float y0, float x1, float y1, const Color& color) {
    Vector3 corners[4] = {t.TransformPoint({x0, y0, 0}), t.TransformPoint({x0, y1, 0}),
                          t.TransformPoint({x1, y1, 0}), t.TransformPoint({x1, y0, 0})};
    Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    PushUiQuad("", corners, uv, color, out);
  };
  // The background goes in first, so the fill follows it in the list; at zero the background is
  // all there is.
  quad(r.xMin(), r.yMin(), r.xMax(), r.yMax(), slider.backgroundColor);
  float share = slider.normalizedValue();
  if (share <= 0) return;
  // The inset is 12 percent of the shorter side, equal on all edges: a slider of 200 by 20 gets
  // 2.4, leaving a track 195.2 long.
  float inset = std::min(r.height, r.width) * 0.12f;
  float x0 = r.xMin() + inset, y0 = r.yMin() + inset, x1 = r.xMax() - inset, y1 = r.yMax() - inset;
  // The edge where the fill begins stays put and the opposite one moves. On that 200 by 20 slider,
  // filled from the left at 0.5, x1 becomes 2.4 + 195.2 * 0.5 = 100.
  switch (slider.direction) {
    case engine::SliderDirection::LeftToRight:
      x1 = x0 + (x1 - x0) * share;
      break;
    case engine::SliderDirection::RightToLeft:
      x0 = x1 - (x1 - x0) * share;
      break;
    case engine::SliderDirection::BottomToTop:
      y1 = y0 + (y1 - y0) * share;
      break;
    case engine::SliderDirection::TopToBottom:
      y0 = y1 - (y1 - y0) * share;
      break;
  }
  quad(x0, y0, x1, y1, slider.fillColor);
}

}  // namespace backend
