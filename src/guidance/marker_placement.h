#pragma once
// Finds where the goal marker hangs in a frame: right over its goal at the authored height when that
// is clear of the user interface labels keep out of (top bar, gear, inventory column, hint line), of
// the in-scene labels near the goal (prices, hit points) and inside the screen's edges; else at the
// nearest clear height a step lower or higher (lower first), still over its goal; else moved straight
// up or down the screen, still in line with its goal (a goal far up the screen keeps its marker just
// under the top bar); else moved across the screen the shortest way off what it would cover. Hidden
// when the picture is (all but) wholly below or beside the screen, or when no place on the screen
// clears it: the arrow leads then.
// The search is repeated only when something it looked at moved: the view, the goal, the rectangles
// kept out of or the picture's size. While the view pans, the last place is kept for up to
// kHoldSeconds as long as the goal drifts no more than kDriftPixels on the screen (the margins kept
// take that in) and no piece of the interface or label is shown or hidden.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/screen_projection.h"
#include "platform/ui/rect.h"

namespace engine {
class Camera;
}

class MarkerPlacement {
 public:
  struct Place {
    float height = 0;          // over the goal
    engine::Vector3 shift{0};  // across the screen, off the interface (world units)
    bool inLine = true;        // straight above or below its goal on the screen
  };
  struct Look {
    float height = 3.2f;         // the authored hang over the goal
    float bounce = 0.45f;        // how far the picture bounces up from there
    engine::Vector2 size{1, 1};  // the picture's world size
  };

  // Where the marker over `goal` hangs in `camera`'s view this frame; none when hidden.
  std::optional<Place> Find(const engine::Camera& camera, const engine::Vector3& goal, const Look& look);
  // How many searches were run (not taken from the last frame), for tests.
  int searches() const { return searches_; }

  // The marker keeps this far inside the screen's edges, and this much clear of what it keeps out of.
  static constexpr float kEdgePixels = 4;
  static constexpr float kSlackPixels = 16;
  static constexpr float kLabelSlackPixels = 3;  // from in-scene labels
  // Lowest and highest hang over its goal, and the step between heights tried.
  static constexpr float kLowest = 1.2f;
  static constexpr float kHighestAbove = 1.2f;  // over the authored height
  static constexpr float kStep = 0.4f;
  static constexpr double kHoldSeconds = 0.1;
  static constexpr float kDriftPixels = 10;
  // In-scene labels whose anchor lies this near the goal (horizontally) are kept clear of; all on the
  // screen once the picture is moved off its goal.
  static constexpr float kLabelRadius = 8;

 private:
  // What a search looked at: the same again gives the same place.
  struct Inputs {
    engine::ScreenProjection view;
    engine::Vector3 goal{0};
    float height = 0, bounce = 0;
    engine::Vector2 size{0};
    std::vector<engine::Rect> keepOut;
    bool operator==(const Inputs&) const = default;
  };
  // What the shortcut of StillHolds compares besides the view.
  struct Watched {
    engine::Vector3 goal{0};
    float height = 0, bounce = 0;
    engine::Vector2 size{0};
    uint64_t interfaceShown = 0, labelsShown = 0;
    bool operator==(const Watched&) const = default;
  };
  // The camera as view_ took it: taken again once it moved or its lens or the screen changed.
  struct CameraState {
    uint64_t stamp = 0;
    float fieldOfView = 0, nearClip = 0, farClip = 0;
    bool orthographic = false;
    float orthographicSize = 0, aspect = 0;
    int width = 0, height = 0;
    bool operator==(const CameraState&) const = default;
  };
  bool StillHolds(const engine::Camera& camera, const engine::Vector3& goal, const Look& look);
  Inputs Gather(const engine::Camera& camera, const engine::Vector3& across, const engine::Vector3& goal,
                const Look& look, bool near);
  std::optional<Place> Search(const engine::Camera& camera) const;
  // The picture's screen rectangle (with the slack) when it hangs `height` over the goal; none when
  // it lies behind the camera.
  std::optional<engine::Rect> PictureAt(float height) const;
  static std::optional<engine::Rect> PictureAt(const Inputs& inputs, const engine::Vector3& across,
                                               float height);
  bool Clear(const engine::Rect& picture) const;
  std::optional<float> VerticalMove(const engine::Rect& picture, float direction) const;
  std::optional<Place> MovedAcross(const engine::Camera& camera) const;

  Inputs asked_;                      // the last search's inputs with the labels near the goal
  Inputs inputs_;                     // what it searched with
  engine::Vector3 across_{1, 0, 0};   // the screen's horizontal in the world, flat
  std::vector<engine::Rect> labels_;  // this frame's in-scene labels near the goal
  bool searched_ = false;
  Watched watched_;
  engine::Vector3 anchor_{0};  // the goal's screen point when the place was last looked at
  double lookedAt_ = -1;
  CameraState viewOf_;
  engine::ScreenProjection view_;
  std::optional<Place> place_;
  int searches_ = 0;
};
