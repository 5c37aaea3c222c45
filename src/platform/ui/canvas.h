#pragma once
// The root of a user interface. A root canvas drawn over the screen (ScreenSpaceOverlay, or
// ScreenSpaceCamera, drawn the same way here) places its object at the screen's centre scaled by its
// scaler, so that world positions of its elements are screen pixels with the origin at the lower
// left; its size in user-interface units is the screen's size divided by the scale factor.
// A canvas on an object inside another canvas only changes the draw order (`sortingOrder`) of its
// part. WorldSpace canvases keep the transform and size they are given.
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
  // Places a root screen canvas over the screen (the UI system calls this every frame).
  void UpdateRootPlacement();

 private:
  bool registered_ = false;
};

}  // namespace engine
