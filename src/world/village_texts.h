#pragma once
// The words of the village's completion screen, experience gauge and upgrade boards, from the text
// table in the player's language.
#include <string>

#include "settings/text_table.h"

namespace VillageTexts {

inline std::string GaugeFull() {
  return Tr("gauge.full");
}

inline std::string CompleteTitle() {
  return Tr("completion.title");
}
inline std::string PlayTime() {
  return Tr("completion.playTime");
}
inline std::string Houses() {
  return Tr("completion.houses");
}
inline std::string Chunks() {
  return Tr("completion.chunks");
}
inline std::string Crafts() {
  return Tr("completion.crafts");
}
inline std::string TapToContinue() {
  return Tr("completion.tapToContinue");
}

inline std::string UpgradeMoveSpeed() {
  return Tr("upgrade.moveSpeed");
}
inline std::string UpgradeStrikePower() {
  return Tr("upgrade.strikePower");
}
inline std::string UpgradeLevel(int level) {
  return TrFormat("upgrade.level", {{"level", std::to_string(level)}});
}
inline std::string UpgradeMaxed() {
  return Tr("upgrade.maxed");
}

}  // namespace VillageTexts
