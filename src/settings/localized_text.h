#pragma once
// Puts the text of `key` from the text table into the UI text or scene label on its own object, in
// the player's language, and again whenever the language changes.
#include <string>

#include "platform/core/subscription.h"
#include "platform/scene/component.h"

class LocalizedText : public engine::Component {
 public:
  // Authored
  std::string key;

  void Awake() override;
  // Writes the current text (also after `key` changed).
  void Refresh();

 private:
  engine::Subscription settingsChanged_;
};
