#pragma once
// Holds the on-screen coin text. Nothing writes the coin counter into it yet, so it keeps the text the
// scene gives it.
#include <string>

#include "platform/ui/ui_text.h"

class CoinView : public engine::Component {
 public:
  engine::Ref<engine::UIText> coinMesh;

 private:
  void UpdateCoinContainer(const std::string& text) {
    if (coinMesh) coinMesh->SetText(text);
  }
};
