#pragma once
// The game's sound keys. `SE` and `BGM` head the sections of the list and are not sounds.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/field_codec.h"

enum class Sound : int32_t {
  Undefined = -1,
  SE = 1000,
  SE_TakeItem = 1010,
  SE_ConsumeItem = 1020,
  SE_CompletedCraft = 1030,
  SE_Flip = 1040,
  SE_Cut = 1050,
  SE_FootStepSand = 1300,
  SE_FootStepGrass = 1310,
  SE_FootStepStone = 1320,
  SE_FootStepWood = 1330,
  BGM = 8000,
  BGM_Normal = 8010,
};

// The value's name ("SE_Cut"); a value outside the list gives its number.
std::string ToString(Sound sound);
// The label the editor shows for the value ("アイテムの取得音"); empty for `Undefined` and unknown values.
std::string_view InspectorName(Sound sound);
// Every declared value, `Undefined` and the section heads included, in declaration order.
const std::vector<Sound>& DeclaredSounds();
// The value named `name` ("SE_TakeItem"), or nothing.
std::optional<Sound> ParseSound(std::string_view name);

// Authored `Sound` fields: the value's name ("SE_TakeItem") or its number (1010); fields that take only
// declared values say so with fieldchecks::EnumOneOf(DeclaredSounds()).
template <>
struct engine::FieldCodec<Sound> {
  static void Read(const Json& j, Sound& out, ReferenceContext&);
  static Json Write(const Sound& sound, ReferenceContext&) { return ToString(sound); }
};
