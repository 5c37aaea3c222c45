#pragma once
// Checks frames of a running game as a player sees them, from the same draw list the window draws:
// - every in-scene label (prices, counters, floaters) and the goal marker keeps clear of the user
//   interface that labels keep out of (top bar, gear, inventory column, hint line, hand caption) and
//   is not cut by the screen's edge (one wholly off the screen is out of view, not cut), nor drawn
//   over the hero (the player's BodyKeepOut figure, measured even while it is switched off), unless
//   the label is part of him, nor over another label;
// - the goal marker is not drawn over an in-scene label;
// - nothing is drawn with a stand-in (an unknown model drawn as a box), with a fallback material (a
//   shader the renderer lacks, a sprite whose picture is missing) or as a placeholder block (an
//   opaque bare box at least `kPlaceholderSize` across every way);
// - the interface itself (the elements labels keep out of) stays on the screen, its elements clear of
//   each other, and together they cover at most `kInterfaceShare` of the screen;
// - whenever something can be done (the goal planner offers a goal the player is not at), an arrow,
//   a marker, a hint line, the first-minute hand or a panel's own hint shows;
// - moving bodies (agents, the player) are not inside each other, nor an agent inside a prop
//   (BodyOverlaps).
// A finding is kept once per kind and object, with the game time first seen and how often it was.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "backend/render/draw_list.h"
#include "backend/render/frame_builder.h"
#include "platform/loop/engine.h"
#include "platform/scene/field_codec.h"
#include "platform/ui/rect.h"

namespace engine {
class BodyKeepOut;
class GameObject;
}  // namespace engine

namespace app {

struct LayoutFinding {
  // "under the interface", "cut at the edge", "over the hero", "labels overlap", "marker over a
  // label", "interface off the screen", "interface overlap", "interface too large", "stand-in model",
  // "fallback material", "placeholder block", "no guidance"
  std::string kind;
  std::string what;  // the object's path (and for overlaps the rectangles)
  double firstSeconds = 0;
  int frames = 0;
};

class LayoutCheck {
 public:
  explicit LayoutCheck(engine::Engine& engine);

  // After every frame: checks every `kSampleSeconds` of game time.
  void AfterFrame();
  int framesChecked() const { return framesChecked_; }
  std::vector<LayoutFinding> findings() const;
  engine::Json ToJson() const;
  void Print(std::FILE* out) const;

  static constexpr double kSampleSeconds = 0.5;
  static constexpr float kPlaceholderSize = 1.5f;
  static constexpr float kTolerancePixels = 1.0f;
  static constexpr float kInterfaceShare = 0.2f;

 private:
  void CheckFrame(double now);
  void CheckLabels(double now);
  void CheckMarker(double now);
  void CheckInterface(double now);
  void CheckModels(double now);
  void CheckFallbacks(double now);
  void CheckGuidance(double now);
  void CheckBodies(double now);
  void CheckRect(const engine::Rect& rect, const std::string& what, double now);
  void CheckLabelPairs(double now);
  void CheckOverHero(const engine::Rect& rect, const engine::GameObject& label, double now);
  void Note(const std::string& kind, const std::string& what, double now);

  engine::Engine& engine_;
  backend::FrameBuilder builder_;
  backend::DrawList list_;
  std::vector<engine::Rect> interface_;
  const engine::BodyKeepOut* hero_ = nullptr;  // the hero's figure, this sample
  std::optional<engine::Rect> heroRect_;
  double nextSampleAt_ = 0;
  int framesChecked_ = 0;
  bool unguidedLastSample_ = false;
  std::map<std::pair<std::string, std::string>, LayoutFinding> findings_;
};

}  // namespace app
