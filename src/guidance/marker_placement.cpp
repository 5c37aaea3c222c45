#include "guidance/marker_placement.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "guidance/world_label_areas.h"
#include "platform/loop/time.h"
#include "platform/render/camera.h"
#include "platform/render/text_label.h"
#include "platform/scene/transform.h"
#include "platform/ui/label_keep_out.h"

namespace {

engine::Rect Grown(const engine::Rect& rect, float by) {
  return {rect.x - by, rect.y - by, rect.width + 2 * by, rect.height + 2 * by};
}

// `rect` less `by` on every side, down to its centre line.
engine::Rect Shrunk(const engine::Rect& rect, float by) {
  const float across = std::min(by, rect.width / 2), up = std::min(by, rect.height / 2);
  return {rect.x + across, rect.y + up, rect.width - 2 * across, rect.height - 2 * up};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.xMin() < b.xMax() && b.xMin() < a.xMax() && a.yMin() < b.yMax() && b.yMin() < a.yMax();
}

}  // namespace

std::optional<MarkerPlacement::Place> MarkerPlacement::Find(const engine::Camera& camera,
                                                            const engine::Vector3& goal, const Look& look) {
  if (StillHolds(camera, goal, look)) return place_;
  engine::Vector3 across = camera.transform().right();
  across.y = 0;
  across =
      engine::math::Magnitude(across) < 1e-3f ? engine::Vector3(1, 0, 0) : engine::math::Normalized(across);
  Inputs now = Gather(camera, across, goal, look, /*near=*/true);
  if (searched_ && now == asked_) return place_;
  asked_ = now;
  inputs_ = std::move(now);
  across_ = across;
  place_ = Search(camera);
  // Moved off its goal, the picture may meet labels far from the goal or beside its column.
  if (place_ && place_->shift != engine::Vector3(0)) {
    inputs_ = Gather(camera, across, goal, look, /*near=*/false);
    place_ = Search(camera);
  }
  searched_ = true;
  ++searches_;
  return place_;
}

// The view, the interface with the screen's edges, and the labels: `near` those within kLabelRadius
// of the goal in the screen's columns the picture may take over its heights, else all on the screen.
MarkerPlacement::Inputs MarkerPlacement::Gather(const engine::Camera& camera, const engine::Vector3& across,
                                                const engine::Vector3& goal, const Look& look, bool near) {
  Inputs gathered{view_, goal, look.height, look.bounce, look.size, {}};
  gathered.keepOut =
      engine::LabelKeepOut::ActiveRectsAndEdges(gathered.view.width(), gathered.view.height(), kEdgePixels);
  constexpr float kAnywhere = 1e6f;
  WorldLabelAreas::Near within{goal, kAnywhere, -kAnywhere, kAnywhere};
  if (near) {
    const std::optional<engine::Rect> lowest = PictureAt(gathered, across, kLowest),
                                      highest = PictureAt(gathered, across, look.height + kHighestAbove);
    if (!lowest || !highest) return gathered;  // behind the camera
    within.radius = kLabelRadius;
    within.minX = std::min(lowest->xMin(), highest->xMin()) - kSlackPixels;
    within.maxX = std::max(lowest->xMax(), highest->xMax()) + kSlackPixels;
  }
  labels_.clear();
  WorldLabelAreas::Add(camera, gathered.view, gathered.keepOut, within, labels_);
  // The picture keeps only kLabelSlackPixels from labels: their boxes are generous already.
  for (const engine::Rect& label : labels_)
    gathered.keepOut.push_back(Shrunk(label, kSlackPixels - kLabelSlackPixels));
  return gathered;
}

// The last place holds a while as it is when the goal, the look, the screen and the interface and
// labels shown are as they were and the goal's point on the screen has drifted only a little since
// the place was last looked at (the margins kept take that in).
bool MarkerPlacement::StillHolds(const engine::Camera& camera, const engine::Vector3& goal,
                                 const Look& look) {
  const CameraState state{camera.transform().WorldChangeStamp(),
                          camera.fieldOfView,
                          camera.nearClipPlane,
                          camera.farClipPlane,
                          camera.orthographic,
                          camera.orthographicSize,
                          camera.aspect(),
                          camera.pixelWidth(),
                          camera.pixelHeight()};
  if (!(state == viewOf_)) {
    view_ = engine::ScreenProjection(camera);
    viewOf_ = state;
  }
  const engine::Vector3 anchor = view_.WorldToScreenPoint(goal + engine::Vector3(0, look.height, 0));
  const Watched now{goal,
                    look.height,
                    look.bounce,
                    look.size,
                    engine::LabelKeepOut::ShownGeneration(),
                    engine::TextLabel::ShownGeneration()};
  const double time = engine::Time::unscaledTime();
  if (searched_ && now == watched_ && time - lookedAt_ < kHoldSeconds &&
      std::abs(anchor.x - anchor_.x) <= kDriftPixels && std::abs(anchor.y - anchor_.y) <= kDriftPixels &&
      (anchor.z > 0) == (anchor_.z > 0))
    return true;
  watched_ = now;
  anchor_ = anchor;
  lookedAt_ = time;
  return false;
}

// Heights from the authored one outward, a step lower before a step higher: a goal far up the screen
// comes down from under the top bar, a label right under the picture is cleared by lifting it.
std::optional<MarkerPlacement::Place> MarkerPlacement::Search(const engine::Camera& camera) const {
  const float authored = inputs_.height;
  const std::optional<engine::Rect> first = PictureAt(authored);
  if (!first)
    return Place{authored, engine::Vector3(0), true};  // behind the camera: nothing to keep clear of
  const float slack = kSlackPixels, width = inputs_.view.width();
  if (first->yMax() <= slack || first->xMax() <= slack || first->xMin() >= width - slack)
    return std::nullopt;  // below or beside the screen: out of view
  if (Clear(*first)) return Place{authored, engine::Vector3(0), true};
  for (int step = 1;; ++step) {
    const float lower = authored - step * kStep, higher = authored + step * kStep;
    const bool tryLower = lower >= kLowest - 1e-4f, tryHigher = higher <= authored + kHighestAbove + 1e-4f;
    if (!tryLower && !tryHigher) break;
    for (const float height : {lower, higher}) {
      if (height == lower ? !tryLower : !tryHigher) continue;
      const std::optional<engine::Rect> picture = PictureAt(height);
      if (!picture || Clear(*picture)) return Place{height, engine::Vector3(0), true};
    }
  }
  return MovedAcross(camera);
}

std::optional<engine::Rect> MarkerPlacement::PictureAt(float height) const {
  return PictureAt(inputs_, across_, height);
}

std::optional<engine::Rect> MarkerPlacement::PictureAt(const Inputs& inputs, const engine::Vector3& across,
                                                       float height) {
  // Upright, parallel to the screen's horizontal, over its whole bounce.
  const engine::Vector2 swept = inputs.size + engine::Vector2(0, inputs.bounce);
  const engine::Vector3 center = inputs.goal + engine::Vector3(0, height + inputs.bounce / 2, 0);
  const engine::Vector3 right = across * (swept.x / 2), up(0, swept.y / 2, 0);
  const engine::Vector3 middle = inputs.view.WorldToScreenPoint(center);
  if (middle.z <= 0) return std::nullopt;
  float minX = middle.x, maxX = middle.x, minY = middle.y, maxY = middle.y;
  for (const engine::Vector3& corner :
       {center - right - up, center - right + up, center + right - up, center + right + up}) {
    const engine::Vector3 at = inputs.view.WorldToScreenPoint(corner);
    minX = std::min(minX, at.x);
    maxX = std::max(maxX, at.x);
    minY = std::min(minY, at.y);
    maxY = std::max(maxY, at.y);
  }
  return engine::Rect(minX, minY, maxX - minX, maxY - minY);
}

bool MarkerPlacement::Clear(const engine::Rect& picture) const {
  const engine::Rect kept = Grown(picture, kSlackPixels);
  for (const engine::Rect& area : inputs_.keepOut)
    if (Overlap(kept, area)) return false;
  return true;
}

// The move straight up or down the screen (`direction` +1 or -1) that takes `picture` off every
// rectangle, out of each it lands in; none when only a place beyond the screen is clear.
std::optional<float> MarkerPlacement::VerticalMove(const engine::Rect& picture, float direction) const {
  float moved = 0;
  for (size_t round = 0; round <= inputs_.keepOut.size(); ++round) {
    const engine::Rect at(picture.x, picture.y + moved, picture.width, picture.height);
    const engine::Rect* covered = nullptr;
    for (const engine::Rect& area : inputs_.keepOut)
      if (Overlap(at, area)) {
        covered = &area;
        break;
      }
    if (!covered) return moved;
    moved = direction > 0 ? covered->yMax() - picture.yMin() : covered->yMin() - picture.yMax();
    if (std::abs(moved) > inputs_.view.height()) return std::nullopt;
  }
  return std::nullopt;
}

// No height clears it: at the authored height, the smallest move straight up or down the screen off
// everything it covers (still in line with its goal), else the smallest move any way, at its depth.
// None when only a place beyond the screen is clear, or none is.
std::optional<MarkerPlacement::Place> MarkerPlacement::MovedAcross(const engine::Camera& camera) const {
  const float authored = inputs_.height;
  const engine::Rect kept = Grown(*PictureAt(authored), kSlackPixels);
  const std::optional<float> down = VerticalMove(kept, -1), up = VerticalMove(kept, 1);
  engine::Vector2 offset(0);
  const bool vertical = down || up;
  if (vertical)
    offset.y = !up || (down && -*down <= *up) ? *down : *up;
  else
    offset = engine::LabelKeepOut::OffsetOutOf(kept, inputs_.keepOut);
  if (offset == engine::Vector2(0)) return std::nullopt;  // covered with no way out
  if (std::abs(offset.x) > inputs_.view.width() || std::abs(offset.y) > inputs_.view.height())
    return std::nullopt;
  const engine::Vector3 center = inputs_.goal + engine::Vector3(0, authored + inputs_.bounce / 2, 0);
  const engine::Vector3 middle = camera.WorldToScreenPoint(center);
  const engine::Vector3 moved(middle.x + offset.x, middle.y + offset.y, middle.z);
  return Place{authored, camera.ScreenToWorldPoint(moved) - camera.ScreenToWorldPoint(middle), vertical};
}
