#pragma once
// The root of a user interface. A root canvas drawn over the screen (ScreenSpaceOverlay, or
// ScreenSpaceCamera, drawn the same way here) places its object at the screen's centre scaled by its
// scaler, so that world positions of its elements are screen pixels with the origin at the lower
// left; its size in user-interface units is the screen's size divided by the scale factor.
// A canvas on an object inside another canvas only changes the draw order (`sortingOrder`) of its
// part. WorldSpace canvases keep the transform and size they are given.
#include <cstdint>

#include "platform/core/math.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace engine {

class Camera;
class CanvasScaler;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  // Higher draws later, on top; also decides which canvas a pointer hits first.
  int sortingOrder = 0;
  Ref<Camera> worldCamera;

  ~Canvas() override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // Screen pixels per unit (the scaler's, or 1 without one).
  float scaleFactor() const;
  // Size in user-interface units.
  Vector2 size() const;
  // Places a root screen canvas over the screen (the UI system calls this every frame); passes over
  // at once when the screen, the scale and the canvas's pose and rectangle are as last placed.
  void UpdateRootPlacement();

 private:
  bool PlacedAsBefore(int width, int height, float scale) const;
  static Vector2 ScreenSizeIn(int width, int height, float scale);

  bool registered_ = false;
  // The last placement: screen size, scale and the transform chain's change stamp after it.
  int placedWidth_ = -1, placedHeight_ = -1;
  float placedScale_ = 0;
  uint64_t placedStamp_ = 0;
};

}  // namespace engine
