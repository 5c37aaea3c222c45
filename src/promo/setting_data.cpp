/*
 * Turns the packaged cursor settings from JSON into a SettingData value. Load checks that the
 * resource exists, reads it and hands it to FromJson, which fills the members through the field
 * table that Describe builds. A FieldError thrown on the way is caught in Load, logged with the
 * file's path and turned into an empty result; code that calls FromJson itself receives the
 * exception instead.
 */
#include "promo/setting_data.h"

#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"

namespace Cinema {
namespace {

// The settings hold no object references; any reference in the file is refused.
class NoReferences : public engine::ReferenceContext {
 public:
  // Throws the same error type as a bad field, so Load's catch turns a stray reference into "no
  // settings" as well.
  engine::GameObject* Resolve(const engine::Json&) override {
    throw engine::FieldError("the cursor settings hold no object references");
  }
  engine::Json Write(const engine::GameObject*) override { return nullptr; }
};

}  // namespace

void SettingData::Describe(engine::RecordFields<SettingData>& fields) {
  // The quoted names are the keys used in the asset; changing one here without changing the asset
  // cuts the member off from its value.
  fields.Field("normalHand", &SettingData::normalHand)
      .Field("tapedHand", &SettingData::tapedHand)
      .Field("DisplayType", &SettingData::DisplayType)
      .Field("smooth", &SettingData::smooth)
      .Field("scale", &SettingData::scale)
      .Field("angle", &SettingData::angle)
      .Field("flip", &SettingData::flip)
      .Field("centerAdjustment", &SettingData::centerAdjustment)
      .Field("center", &SettingData::center)
      .Field("fadeInSpeed", &SettingData::fadeInSpeed)
      .Field("fadeOutSpeed", &SettingData::fadeOutSpeed)
      .Field("delayInSpeed", &SettingData::delayInSpeed)
      .Field("delayOutSpeed", &SettingData::delayOutSpeed)
      .Field("backToCenter", &SettingData::backToCenter)
      .Field("tapedEffect", &SettingData::tapedEffect)
      .Field("tapedEffectColor", &SettingData::tapedEffectColor)
      .Field("effectSpeed", &SettingData::effectSpeed);
}

SettingData SettingData::FromJson(const engine::Json& json) {
  SettingData data;
  NoReferences references;
  engine::FieldCodec<SettingData>::Read(json, data, references);
  return data;
}

std::optional<SettingData> SettingData::Load(const std::string& resourcePath) {
  if (!engine::Resources::Exists(resourcePath)) return std::nullopt;
  engine::Json json = engine::Resources::LoadJson(resourcePath);
  // A null document counts as absent settings and never reaches the field reader.
  if (json.is_null()) return std::nullopt;
  try {
    return FromJson(json);
  } catch (const engine::FieldError& error) {
    engine::Log::Error(engine::Resources::PathOf(resourcePath) + ": SettingData." + error.what());
    return std::nullopt;
  }
}

}  // namespace Cinema
