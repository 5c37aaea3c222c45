/*
 * Turns a resource kind into its printed name; the final return serves integers that were cast
 * without matching a kind.
 */
#include "resources/crop_type.h"

std::string CropTypeName(CropType cropType) {
  switch (cropType) {
    case CropType::Coin:
      return "Coin";
    case CropType::Meat:
      return "Meat";
    case CropType::Cabbage:
      return "Cabbage";
    case CropType::Carrot:
      return "Carrot";
    case CropType::Hamburger:
      return "Hamburger";
  }
  return std::to_string(static_cast<std::int32_t>(cropType));
}
