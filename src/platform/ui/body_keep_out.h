#pragma once
// Marks a figure in the scene (the hero) that in-scene labels must not be drawn over: while it is
// shown, the renderer moves a label whose text would overlap the figure's screen rectangle out of
// it, the same way as out of a LabelKeepOut. The figure is an upright box `radius` around the
// object's position, from its feet up to `height`; labels on the figure itself are left alone.
#include <optional>
#include <vector>

#include "platform/scene/component.h"
#include "platform/ui/rect.h"

namespace engine {

class Camera;
class GameObject;

class BodyKeepOut : public Component {
 public:
  float radius = 0.4f;
  float height = 1.8f;

  void OnEnable() override;
  void OnDisable() override;
  ~BodyKeepOut() override;

  // The figure's rectangle on `camera`'s screen (pixels, origin lower left); none while any part of
  // it is behind the camera.
  std::optional<Rect> ScreenRect(const Camera& camera) const;

  struct Shown {
    const GameObject* owner = nullptr;
    Rect screen;
  };
  // Every shown figure's rectangle on `camera`'s screen.
  static std::vector<Shown> ActiveRects(const Camera& camera);
  // Whether `label` belongs to the figure (is `owner` or lies below it).
  static bool Owns(const GameObject& owner, const GameObject& label);
};

}  // namespace engine
