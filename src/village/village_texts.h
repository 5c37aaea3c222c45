#pragma once
// Every player-facing text that the village's completion screen, experience gauge and upgrade boards
// show, in one place (Japanese first, as the rest of the village speaks it).
namespace VillageTexts {

inline constexpr const char* kGaugeFull = "MAX";

inline constexpr const char* kCompleteTitle = "村が完成!";
inline constexpr const char* kCompleteSubtitle = "Village complete!";
inline constexpr const char* kPlayTime = "プレイ時間";
inline constexpr const char* kHouses = "家";
inline constexpr const char* kChunks = "土地";
inline constexpr const char* kCrafts = "建物";
inline constexpr const char* kTapToContinue = "タップでつづける";

inline constexpr const char* kUpgradeMoveSpeed = "スピード";
inline constexpr const char* kUpgradeStrikePower = "パワー";
inline constexpr const char* kUpgradeLevelPrefix = "Lv.";
inline constexpr const char* kUpgradeMaxed = "MAX";

}  // namespace VillageTexts
