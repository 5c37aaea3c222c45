/*
 * One table ties each sound to its name and editor label, and the lookups, the declared list and
 * the JSON reader all work from it. A new enum value needs a row here. Without one it prints as
 * its number, cannot be read by name and is absent from DeclaredSounds().
 */
#include "sound/sound.h"

#include <array>

namespace {

struct SoundName {
  Sound value;
  std::string_view name;
  std::string_view inspectorName;
};

// The size must match the rows: too many fail to compile, too few leave zero-valued entries at the
// end.
constexpr std::array<SoundName, 13> kSoundNames{{
    {Sound::Undefined, "Undefined", ""},
    {Sound::SE, "SE", "=====【SE】====="},
    {Sound::SE_TakeItem, "SE_TakeItem", "アイテムの取得音"},
    {Sound::SE_ConsumeItem, "SE_ConsumeItem", "アイテムの消費音"},
    {Sound::SE_CompletedCraft, "SE_CompletedCraft", "建築の完成"},
    {Sound::SE_Flip, "SE_Flip", "ひっくり返った"},
    {Sound::SE_Cut, "SE_Cut", "ハサミで切る"},
    {Sound::SE_FootStepSand, "SE_FootStepSand", "足音:砂場"},
    {Sound::SE_FootStepGrass, "SE_FootStepGrass", "足音:草場"},
    {Sound::SE_FootStepStone, "SE_FootStepStone", "足音:石場"},
    {Sound::SE_FootStepWood, "SE_FootStepWood", "足音:木場"},
    {Sound::BGM, "BGM", "=====【BGM】======"},
    {Sound::BGM_Normal, "BGM_Normal", "BGM:通常"},
}};

const SoundName* Find(Sound sound) {
  for (const SoundName& entry : kSoundNames)
    if (entry.value == sound) return &entry;
  return nullptr;
}

}  // namespace

std::string ToString(Sound sound) {
  const SoundName* entry = Find(sound);
  // A value without a row, such as 1015, gives "1015".
  return entry ? std::string(entry->name) : std::to_string(static_cast<int32_t>(sound));
}

std::string_view InspectorName(Sound sound) {
  const SoundName* entry = Find(sound);
  return entry ? entry->inspectorName : std::string_view();
}

const std::vector<Sound>& DeclaredSounds() {
  // Built once on the first call, so the returned reference stays valid.
  static const std::vector<Sound> sounds = [] {
    std::vector<Sound> values;
    for (const SoundName& entry : kSoundNames) values.push_back(entry.value);
    return values;
  }();
  return sounds;
}

std::optional<Sound> ParseSound(std::string_view name) {
  for (const SoundName& entry : kSoundNames)
    if (entry.name == name) return entry.value;
  return std::nullopt;
}

void engine::FieldCodec<Sound>::Read(const Json& j, Sound& out, ReferenceContext&) {
  if (j.is_number()) {
    // Numbers are not checked against the table, so 1015 is accepted here; limiting a field to
    // declared values is left to its own check.
    out = static_cast<Sound>(detail::ReadWhole<int32_t>(j));
    return;
  }
  if (!j.is_string()) detail::ThrowExpected("a sound name or number", j);
  std::optional<Sound> sound = ParseSound(j.get<std::string>());
  if (!sound) throw FieldError("unknown sound \"" + j.get<std::string>() + "\"");
  out = *sound;
}
