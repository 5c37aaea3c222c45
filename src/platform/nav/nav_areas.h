#pragma once
// Navigation areas. Every polygon belongs to one area from 0 to 15 (0 is plain walkable ground);
// an area mask has bit (1 << area) set for each area a query or an agent may use. Detour stores
// the bit as the polygon's flags, so a mask works as Detour's include flags.
#include <cstdint>

namespace engine {

struct NavAreas {
  static constexpr int kCount = 16;
  static constexpr int kWalkable = 0;
  static constexpr int kAllAreas = -1;

  static constexpr bool IsValid(int area) { return area >= 0 && area < kCount; }
  static constexpr uint16_t FlagOf(int area) { return static_cast<uint16_t>(1u << area); }
  // The Detour include flags of an area mask (bits above the last area are ignored).
  static constexpr uint16_t IncludeFlags(int areaMask) { return static_cast<uint16_t>(areaMask & 0xffff); }
};

}  // namespace engine
