#pragma once
// Puts the text of `key` from the text table into the UI text or scene label on its own object, in
// the player's language, and again whenever the language changes.
#include <string>

#include "platform/core/multicast.h"
#include "platform/scene/component.h"

class LocalizedText : public engine::Component {
 public:
  // Authored
  std::string key;

  void Awake() override;
  void OnDestroy() override;
  // Writes the current text (also after `key` changed).
  void Refresh();

 private:
  engine::Multicast<>::Token token_ = 0;
  bool subscribed_ = false;
};
