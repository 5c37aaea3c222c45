#pragma once
// Marks the user-interface panel that screen fitting pushes below the notch.
#include "platform/scene/component.h"
#include "platform/ui/rect.h"
#include "platform/ui/ui_transform.h"

namespace APP::Scripts::Utils {

class SafeArea : public engine::Component {
 public:
  void Awake() override;
  void Update() override {}

  engine::UITransform* rectTransform() const { return _rectTransform; }
  const engine::Rect& lastSafeArea() const { return _lastSafeArea; }

 private:
  // Fits the panel's anchors to the screen's safe area when it changed (outside the editor).
  // Nothing calls it.
  void Resize();

  engine::UITransform* _rectTransform = nullptr;
  engine::Rect _lastSafeArea;
};

}  // namespace APP::Scripts::Utils
