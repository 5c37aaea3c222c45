/*
 * Samples the running game at intervals and collects what looks wrong on the screen or in the
 * scene. AfterFrame decides when a sample is due; CheckFrame then rebuilds the draw list, the
 * interface rectangles and the hero's rectangle, which the individual checks share, so it must
 * fill them before calling any check. Each check reports through Note, which merges repeats of a
 * problem into one finding with a count. ToJson and Print read the merged result through
 * findings().
 */
#include "app/layout_check.h"

#include <algorithm>
#include <cstdio>
#include "app/body_overlaps.h"
#include "platform/physics/physics_world.h"

#include "guidance/first_minute_hand.h"
#include "guidance/goal_guide.h"
#include "guidance/hint_line.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/game_object.h"
#include "platform/ui/body_keep_out.h"
#include "platform/ui/label_keep_out.h"
#include "platform/ui/ui_transform.h"
#include "play/goal_planner.h"
#include "play/situation_reader.h"
#include "village/player.h"
#include "world/village_completion.h"

namespace app {
namespace {

// An overlap must be deeper than `tolerance` on both axes; touching edges do not count. With
// tolerance 2, the spans 0 to 100 and 98 to 200 are apart (98 + 2 < 100 fails), while 0 to 100 and
// 97 to 200 overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b, float tolerance) {
  return a.xMin() + tolerance < b.xMax() && b.xMin() + tolerance < a.xMax() &&
         a.yMin() + tolerance < b.yMax() && b.yMin() + tolerance < a.yMax();
}

// The text opens with a parenthesis, and callers put a space before it: Note cuts at that pair to
// separate the object's path from the changing numbers.
std::string Describe(const engine::Rect& rect) {
  char text[96];
  std::snprintf(text, sizeof text, "(%.0f,%.0f %.0fx%.0f)", rect.x, rect.y, rect.width, rect.height);
  return text;
}

engine::Rect ScreenRectOf(const engine::LabelKeepOut& element) {
  const auto* rect = element.gameObject().GetComponent<engine::UITransform>();
  return rect ? rect->screenRect() : engine::Rect();
}

template <class T>
T* Find(const engine::Scene& scene) {
  return scene.FindObjectOfType<T>();
}

}  // namespace

LayoutCheck::LayoutCheck(engine::Engine& engine) : engine_(engine), builder_(backend::FontAtlas::Default()) {}

void LayoutCheck::AfterFrame() {
  const double now = engine_.clock().time;
  if (now < nextSampleAt_) return;
  // Counted from `now` and not from the previous due time, so a long frame is followed by one
  // sample, not by a burst to catch up.
  nextSampleAt_ = now + kSampleSeconds;
  CheckFrame(now);
}

void LayoutCheck::CheckFrame(double now) {
  ++framesChecked_;
  list_.Clear();
  builder_.Build(engine_, list_);
  interface_ = engine::LabelKeepOut::ActiveRects();
  const Player* player = Find<Player>(engine_.scene());
  hero_ = player ? player->gameObject().GetComponent<engine::BodyKeepOut>() : nullptr;
  const engine::Camera* camera = engine::Camera::main();
  // Stays empty without a hero or a main camera, and CheckLabels then skips the test against him.
  heroRect_ = hero_ && camera ? hero_->ScreenRect(*camera) : std::nullopt;
  CheckLabels(now);
  CheckMarker(now);
  CheckInterface(now);
  CheckModels(now);
  CheckGuidance(now);
  CheckBodies(now);
}

void LayoutCheck::CheckBodies(double now) {
  engine::PhysicsWorld* physics = engine_.FindSystem<engine::PhysicsWorld>();
  if (!physics) return;
  for (const BodyOverlap& overlap : BodyOverlaps::Find(engine_.scene(), *physics))
    Note(overlap.kind, overlap.what, now);
}

// Reports at most one problem per call: a rectangle under the interface is not also reported as
// cut at the edge.
void LayoutCheck::CheckRect(const engine::Rect& rect, const std::string& what, double now) {
  const float w = static_cast<float>(list_.screenWidth), h = static_cast<float>(list_.screenHeight);
  // Wholly off the screen: out of view, nothing to read.
  if (rect.xMax() <= 0 || rect.yMax() <= 0 || rect.xMin() >= w || rect.yMin() >= h) return;
  for (const engine::Rect& area : interface_)
    if (Overlap(rect, area, kTolerancePixels)) {
      Note("under the interface", what + " " + Describe(rect) + " over " + Describe(area), now);
      return;
    }
  // Partly visible is what remains here. A label from x -30 to 50 got past the first test because
  // 50 is above 0, and is noted as cut if the tolerance is below 30.
  if (rect.xMin() < -kTolerancePixels || rect.yMin() < -kTolerancePixels ||
      rect.xMax() > w + kTolerancePixels || rect.yMax() > h + kTolerancePixels)
    Note("cut at the edge", what + " " + Describe(rect), now);
}

void LayoutCheck::CheckLabels(double now) {
  for (const backend::DrawnLabel& label : list_.labels) {
    const auto& object = *static_cast<const engine::GameObject*>(label.object);
    CheckRect(label.screen, object.path(), now);
    // This condition is what allows CheckOverHero to dereference heroRect_ without testing it.
    if (heroRect_) CheckOverHero(label.screen, object, now);
  }
  CheckLabelPairs(now);
}

// Two labels drawn over each other, one hiding the other's text.
void LayoutCheck::CheckLabelPairs(double now) {
  const float w = static_cast<float>(list_.screenWidth), h = static_cast<float>(list_.screenHeight);
  const engine::Rect screen(0, 0, w, h);
  const std::vector<backend::DrawnLabel>& labels = list_.labels;
  for (size_t i = 0; i < labels.size(); ++i) {
    if (!Overlap(labels[i].screen, screen, 0)) continue;
    // Starting at i + 1 visits each pair once and never compares a label with itself. Labels of
    // the same object are left alone as well.
    for (size_t j = i + 1; j < labels.size(); ++j) {
      if (labels[i].object == labels[j].object ||
          !Overlap(labels[i].screen, labels[j].screen, kTolerancePixels))
        continue;
      const auto& a = *static_cast<const engine::GameObject*>(labels[i].object);
      const auto& b = *static_cast<const engine::GameObject*>(labels[j].object);
      Note(
          "labels overlap",
          a.path() + " and " + b.path() + " " + Describe(labels[i].screen) + " " + Describe(labels[j].screen),
          now);
    }
  }
}

// A label drawn over the hero that is not part of him (a price over his head). The hero's rectangle
// is measured here whether or not his keep-out is switched on.
void LayoutCheck::CheckOverHero(const engine::Rect& rect, const engine::GameObject& label, double now) {
  const float w = static_cast<float>(list_.screenWidth), h = static_cast<float>(list_.screenHeight);
  if (!Overlap(rect, engine::Rect(0, 0, w, h), 0)) return;  // out of view
  // Labels that belong to the hero's own object are his and may cover him.
  if (!hero_ || engine::BodyKeepOut::Owns(hero_->gameObject(), label) ||
      !Overlap(rect, *heroRect_, kTolerancePixels))
    return;
  Note("over the hero", label.path() + " " + Describe(rect) + " over " + Describe(*heroRect_), now);
}

// The goal marker is a picture: its quad's corners on the screen.
void LayoutCheck::CheckMarker(double now) {
  const GoalGuide* guide = Find<GoalGuide>(engine_.scene());
  const engine::Camera* camera = engine::Camera::main();
  if (!guide || !guide->markerShown() || !camera) return;
  for (const backend::SpriteDraw& sprite : list_.sprites) {
    if (sprite.sprite != "guidance/Marker") continue;
    // Start values far outside any screen, so the first corner replaces all four. The result is
    // the upright box around the quad, which may be turned or tilted: corners at x 100, 140, 110
    // and 150 give a box from 100 to 150.
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const engine::Vector2 corner : {engine::Vector2(-0.5f, -0.5f), engine::Vector2(0.5f, -0.5f),
                                         engine::Vector2(-0.5f, 0.5f), engine::Vector2(0.5f, 0.5f)}) {
      const glm::vec4 world = sprite.model * glm::vec4(corner.x, corner.y, 0, 1);
      const engine::Vector3 at = camera->WorldToScreenPoint(engine::Vector3(world));
      // A corner at or behind the camera has no usable screen position, and a box built from it
      // would be meaningless.
      if (at.z <= 0) return;
      minX = std::min(minX, at.x);
      maxX = std::max(maxX, at.x);
      minY = std::min(minY, at.y);
      maxY = std::max(maxY, at.y);
    }
    const engine::Rect marker(minX, minY, maxX - minX, maxY - minY);
    CheckRect(marker, guide->marker->gameObject().path(), now);
    for (const backend::DrawnLabel& label : list_.labels)
      if (Overlap(marker, label.screen, kTolerancePixels))
        Note("marker over a label",
             guide->marker->gameObject().path() + " " + Describe(marker) + " over " +
                 static_cast<const engine::GameObject*>(label.object)->path() + " " + Describe(label.screen),
             now);
  }
}

// The interface as a whole: on the screen, its parts apart, and not taking over the screen (a
// canvas scaled the wrong way for the window's shape makes the top bar a quarter of it).
void LayoutCheck::CheckInterface(double now) {
  const float w = static_cast<float>(list_.screenWidth), h = static_cast<float>(list_.screenHeight);
  const std::vector<const engine::LabelKeepOut*> elements = engine::LabelKeepOut::ActiveElements();
  float covered = 0;
  for (size_t i = 0; i < elements.size(); ++i) {
    const engine::Rect rect = ScreenRectOf(*elements[i]);
    const std::string path = elements[i]->gameObject().path();
    if (rect.xMin() < -kTolerancePixels || rect.yMin() < -kTolerancePixels ||
        rect.xMax() > w + kTolerancePixels || rect.yMax() > h + kTolerancePixels)
      Note("interface off the screen", path + " " + Describe(rect), now);
    // Adds the part of the element that lies on the screen: from x -20 to 100 counts as 100 wide.
    // Each factor is held at zero by itself, because for an element beyond a corner both would be
    // negative and their product a positive area. Where elements overlap, the shared area counts
    // for each of them.
    covered += std::max(0.0f, std::min(rect.xMax(), w) - std::max(rect.xMin(), 0.0f)) *
               std::max(0.0f, std::min(rect.yMax(), h) - std::max(rect.yMin(), 0.0f));
    for (size_t j = i + 1; j < elements.size(); ++j)
      if (Overlap(rect, ScreenRectOf(*elements[j]), kTolerancePixels))
        Note("interface overlap", path + " and " + elements[j]->gameObject().path(), now);
  }
  // The size test also keeps the division below from running on an empty screen.
  if (w > 0 && h > 0 && covered > kInterfaceShare * w * h) {
    char share[32];
    std::snprintf(share, sizeof share, "%.0f %%", 100 * covered / (w * h));
    // The share follows " (", so Note files this under "interface" and a changing percentage does
    // not open new findings.
    Note("interface too large", std::string("interface (") + share + " of the screen)", now);
  }
}

void LayoutCheck::CheckModels(double now) {
  // The list holds untyped pointers, so the cast is right only if they were stored as pointers to
  // GameObject itself.
  for (const void* object : list_.standIns)
    Note("stand-in model", static_cast<const engine::GameObject*>(object)->path(), now);
  CheckFallbacks(now);
  for (const engine::Component* component : engine_.scene().liveComponents()) {
    const auto* renderer = dynamic_cast<const engine::MeshRenderer*>(component);
    if (!renderer || !renderer->visible() || renderer->primitive() != engine::PrimitiveMesh::Box) continue;
    if (renderer->material.GetColor().a < 0.99f) continue;  // clouds, glass
    const engine::Vector3 size = renderer->transform().lossyScale();
    // The thinnest side decides: a slab of 10 x 0.1 x 10 is judged by its 0.1, so flat boxes pass
    // where a block of the same width is reported. Absolute values are taken because a mirrored
    // object has a negative scale.
    if (std::min({std::abs(size.x), std::abs(size.y), std::abs(size.z)}) >= kPlaceholderSize)
      Note("placeholder block", renderer->gameObject().path(), now);
  }
}

// A material or texture that could not be had and was drawn with the renderer's fallback.
void LayoutCheck::CheckFallbacks(double now) {
  // The fallback's description joins the object's path in the text, so different fallbacks on one
  // object can become separate findings.
  for (const backend::FallbackDraw& fallback : list_.fallbacks)
    Note("fallback material",
         static_cast<const engine::GameObject*>(fallback.object)->path() + ": " + fallback.what, now);
}

// Something can be done, the player is not at it, and nothing on the screen says so.
void LayoutCheck::CheckGuidance(double now) {
  const engine::Scene& scene = engine_.scene();
  const Player* player = Find<Player>(scene);
  if (!player) return;
  const engine::Vector3 at = player->transform().position();
  const std::optional<play::Goal> goal = play::GoalPlanner().Next(play::SituationReader::Read(scene), at);
  // False without a goal, so wherever `unguided` is true below, `goal` holds a value and its label
  // can be read.
  bool unguided = goal && !goal->IsAt(at);
  if (unguided) {
    const GoalGuide* guide = Find<GoalGuide>(scene);
    const HintLine* hint = Find<HintLine>(scene);
    const FirstMinuteHand* hand = Find<FirstMinuteHand>(scene);
    const VillageCompletion* completion = Find<VillageCompletion>(scene);
    // One visible cue is enough: the guide's arrow or marker, a hint text, the hand, or the
    // completion panel. An object absent from the scene counts as no cue.
    unguided = !(guide && (guide->arrowShown() || guide->markerShown())) &&
               !(hint && !hint->hint().empty()) && !(hand && hand->shown()) &&
               !(completion && completion->IsShowing());
  }
  // The guide plans four times a second: a moment between plans is not a finding, two samples are.
  if (unguided && unguidedLastSample_) Note("no guidance", goal->label, now);
  // Stored after the test, so the test sees the previous sample. The samples guided, unguided,
  // unguided, guided, unguided give one note, at the third.
  unguidedLastSample_ = unguided;
}

// Merges by kind and by the text before the first " (". "HUD/Coins (10,20 80x30) over (0,0 90x40)"
// is filed under "HUD/Coins", and the same label at another place later raises its count. The full
// text and the time are those of the first sighting.
void LayoutCheck::Note(const std::string& kind, const std::string& what, double now) {
  // Overlap texts carry rectangles that change every frame: one finding per object and kind.
  const std::string object = what.substr(0, what.find(" ("));
  auto [entry, added] = findings_.try_emplace({kind, object});
  // The count starts at 0 because the increment below also runs for a new entry, which makes it 1.
  if (added) entry->second = {kind, what, now, 0};
  ++entry->second.frames;
}

// Returns a copy in order of first sighting, since findings_ is keyed by kind and object, not by
// time.
std::vector<LayoutFinding> LayoutCheck::findings() const {
  std::vector<LayoutFinding> out;
  for (const auto& [key, finding] : findings_) out.push_back(finding);
  std::sort(out.begin(), out.end(),
            [](const LayoutFinding& a, const LayoutFinding& b) { return a.firstSeconds < b.firstSeconds; });
  return out;
}

// Width and height come from the draw list of the latest sample, as they do in Print, so after a
// resize they may differ from the size at which an early finding was made.
engine::Json LayoutCheck::ToJson() const {
  engine::Json list = engine::Json::array();
  for (const LayoutFinding& finding : findings())
    list.push_back({{"kind", finding.kind},
                    {"what", finding.what},
                    {"firstSeconds", finding.firstSeconds},
                    {"frames", finding.frames}});
  return {{"framesChecked", framesChecked_},
          {"width", list_.screenWidth},
          {"height", list_.screenHeight},
          {"findings", list}};
}

void LayoutCheck::Print(std::FILE* out) const {
  const std::vector<LayoutFinding> all = findings();
  std::fprintf(out, "layout check at %dx%d: %d frames, %zu findings\n", list_.screenWidth, list_.screenHeight,
               framesChecked_, all.size());
  // The kind is padded to 20 characters but not cut: "interface off the screen" has 24 and pushes
  // its text to the right.
  for (const LayoutFinding& finding : all)
    std::fprintf(out, "  %7.1f s  %-20s %s (%d frames)\n", finding.firstSeconds, finding.kind.c_str(),
                 finding.what.c_str(), finding.frames);
}

}  // namespace app
