#pragma once
// A hidden developer command: a ray-casting module that reports no hits but turns presses in a 3 × 3
// grid of screen regions into digits ("1" bottom left, "3" bottom right, "9" top right) and calls
// `onMatch` when the last presses spell `password`. The password is a setting: when the scene leaves
// `password` empty it is read from the file `passwordSetting` under the assets ({"password": "..."}).
#include <functional>
#include <string>

#include "platform/render/camera.h"
#include "platform/ui/base_raycaster.h"

namespace Tovax {

class HiddenCommand : public engine::BaseRaycaster {
 public:
  engine::Ref<engine::Camera> camera;
  std::string password;
  std::string passwordSetting = "config/hidden_command.json";
  std::function<void()> onMatch;

  void Awake() override;
  engine::Camera* eventCamera() override { return camera.get(); }
  void Raycast(engine::PointerEventData& eventData,
               std::vector<engine::RaycastResult>& resultAppendList) override;

  const std::string& word() const { return word_; }

  static constexpr int kGridSize = 3;

 private:
  void ReadPasswordSetting();
  void Press(const engine::Vector2& position);

  std::string word_;
  bool down_ = false;
};

}  // namespace Tovax
