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
inline std::string Pens() {
  return Tr("completion.pens");
}
inline std::string LastHouseDown() {
  return Tr("milestone.lastHouse");
}
// "2 land, 2 buildings to go": what the village still lacks after its last house.
inline std::string StillToDo(int chunks, int crafts, int pens) {
  std::string list;
  auto add = [&list](int count, const char* one, const char* many) {
    if (count <= 0) return;
    if (!list.empty()) list += Tr("remaining.separator");
    list += TrFormat(count == 1 ? one : many, {{"n", std::to_string(count)}});
  };
  add(chunks, "remaining.chunk", "remaining.chunks");
  add(crafts, "remaining.craft", "remaining.crafts");
  add(pens, "remaining.pen", "remaining.pens");
  return list.empty() ? std::string() : TrFormat("remaining.line", {{"list", list}});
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
