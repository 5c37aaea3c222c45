#pragma once
// Settings of the tap cursor overlay, a data asset packaged as "CursorSetting".
#include <optional>
#include <string>

#include "platform/render/sprite.h"
#include "platform/scene/field_codec.h"

namespace Cinema {

struct SettingData {
  engine::Sprite normalHand;  // required
  engine::Sprite tapedHand;
  // 0 always shown; 1 while the pointer is held; 2 fades with the pointer; 3 while key C is held;
  // 4 fades with key C.
  int32_t DisplayType = 0;
  float smooth = 1;  // share of the remaining distance covered per frame, clamped to [0, 1]
  float scale = 1;
  float angle = 0;  // degrees about the screen normal
  bool flip = false;
  bool centerAdjustment = false;
  engine::Vector2 center{0.5f, 0.5f};
  float fadeInSpeed = 10;
  float fadeOutSpeed = 10;
  float delayInSpeed = 0;
  float delayOutSpeed = 0;
  bool backToCenter = false;
  engine::Sprite tapedEffect;
  engine::Color tapedEffectColor = engine::Color::White();
  float effectSpeed = 1;

  static constexpr const char* kResourcePath = "CursorSetting";

  // The packaged settings, or none when the asset is missing or broken (a broken one is logged with
  // its file and the field at fault).
  static std::optional<SettingData> Load(const std::string& resourcePath = kResourcePath);
  // Settings from the asset's JSON; throws engine::FieldError naming the field at fault.
  static SettingData FromJson(const engine::Json& json);
  static void Describe(engine::RecordFields<SettingData>& fields);
};

}  // namespace Cinema
