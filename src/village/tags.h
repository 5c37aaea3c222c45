#pragma once
// The tags by which the village's components recognise and search each other.
namespace Tags {

inline constexpr const char* kPlayer = "Player";  // the player character's collider
inline constexpr const char* kIO = "IO";          // other coin collectors
inline constexpr const char* kTaskTrigger = "TaskTrigger";
inline constexpr const char* kWorkerTaskTrigger = "WorkerTaskTrigger";
inline constexpr const char* kHouseTrigger = "HouseTrigger";
inline constexpr const char* kChunkTrigger = "ChunkTrigger";
inline constexpr const char* kCraftTrigger = "CraftTrigger";
inline constexpr const char* kDisruptionObject = "DisruptionObject";
inline constexpr const char* kEscapeMan = "EscapeMan";
inline constexpr const char* kCoinAmount = "CoinAmount";
inline constexpr const char* kCabbage = "Cabbage";  // crop objects
inline constexpr const char* kCarrot = "Carrot";
inline constexpr const char* kCabbageItem = "CabbageItem";  // loose resource items
inline constexpr const char* kCarrotItem = "CarrotItem";

}  // namespace Tags
