#pragma once
// The resource kinds. Their integer values are stored in the inventory file and the world record and
// must keep these numbers.
#include <cstdint>
#include <string>

enum class CropType : std::int32_t {
  Coin = 0,
  Meat = 1,
  Cabbage = 2,
  Carrot = 3,
  Hamburger = 4,
};

// The kind's name as the game prints it ("Cabbage"); a value outside the enumeration prints as its number.
std::string CropTypeName(CropType cropType);
