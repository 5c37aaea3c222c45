#pragma once
// One line under the top bar that says why the game refuses: near a house whose last hit points
// are guarded (its popup shows), where experience can be earned; on a price board while the
// inventory holds none of its kind, how many of what it needs (land, rebuilds, pens, upgrades) and
// where that comes from; with the experience bar full, that the old house is to be smashed.
#include <string>
#include <vector>

#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"

class BoardContact;
class GoalGuide;
class House;

class HintLine : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::GameObject> line;  // shown only with a hint
  engine::Ref<engine::UIText> text;
  float guardedHouseDistance = 9;

  void Update() override;
  // The hint shown now ("" for none).
  const std::string& hint() const { return hint_; }

 private:
  std::string CurrentHint();
  std::string GuardedHouseHint(const engine::Vector3& player);
  std::string BoardHint();
  std::string LevelUpHint();
  engine::Ref<BoardContact> contact_;
  engine::Ref<GoalGuide> guide_;
  std::vector<engine::Ref<House>> houses_;
  double housesFoundAt_ = -100;
  std::string hint_;
};
