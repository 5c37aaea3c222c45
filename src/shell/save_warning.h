#pragma once
// A HUD line that tells the player when progress cannot be saved (a full disk, a folder that became
// read-only): it names the file, and it clears itself once saving works again. Checks the saver twice
// a second.
#include "platform/ui/ui_text.h"

class SaveWarning : public engine::Component {
 public:
  engine::Ref<engine::UIText> text;

  static constexpr float kCheckInterval = 0.5f;

  void Start() override { Check(); }
  void Update() override;
  bool showing() const { return showing_; }

 private:
  void Check();

  float sinceCheck_ = 0;
  bool showing_ = false;
};
