#pragma once
// The tap cursor overlay for screen recordings: a hand picture drawn over everything where the pointer
// is, a pressed hand while tapping, and a ring that grows where the tap happened. It builds itself at
// run time on its own object from the packaged "CursorSetting" settings.
#include <optional>

#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_transform.h"
#include "promo/setting_data.h"

namespace Cinema {

class Cursor : public engine::Component {
 public:
  void OnEnable() override;
  void Update() override;

  // Builds the overlay, or re-binds to the one built before.
  void Init();

  bool initialized() const { return _initialized; }
  float alpha() const { return _alpha; }
  engine::GameObject* cursorObject() const { return cursorObject_.get(); }
  engine::GameObject* dotObject() const { return dotObject_.get(); }
  engine::GameObject* ringObject() const { return ringObject_.get(); }
  engine::Image* cursorImage() const { return _cursorImage.get(); }
  const std::optional<SettingData>& settingData() const { return _settingData; }

  static constexpr int kSortingOrder = 1000;

 private:
  engine::Routine FadeIn();
  engine::Routine FadeOut();
  engine::Routine ChangeCursorImage(bool ontaped);
  engine::Routine CoPlayTapEffect();
  void Build();
  void FollowPointer();
  void UpdateVisibility();
  void ShowSprite(const engine::Sprite& sprite);

  engine::Ref<engine::GameObject> cursorObject_;
  engine::Ref<engine::GameObject> dotObject_;
  engine::Ref<engine::GameObject> ringObject_;
  engine::Ref<engine::Image> _cursorImage;
  std::optional<SettingData> _settingData;
  engine::Ref<engine::UITransform> _rectTransform;
  bool _initialized = false;
  float _alpha = 0;
  bool _changing = false;
};

}  // namespace Cinema
