/*
 * Turns an authored JSON sound table into a shared, read-only record and hands it to scene fields
 * by path. The two Describe functions tell the field reader which keys fill which members. The
 * field codec reads a path, consults a cache shared by all such fields and calls Load on a miss.
 * ToDictionary then builds the lookup that players use.
 */
#include "sound/sound_master_data.h"

#include <map>

#include "platform/scene/field_checks.h"
#include "platform/scene/reload/scene_reloader.h"
#include "sound/data_asset.h"

void SoundMasterData::GameAudioInfo::Describe(engine::RecordFields<GameAudioInfo>& fields) {
  fields.Field("_sound", &GameAudioInfo::_sound, engine::fieldchecks::EnumOneOf(DeclaredSounds()))
      .Field("_audioClip", &GameAudioInfo::_audioClip)
      .Field("_volume", &GameAudioInfo::_volume);
}

void SoundMasterData::Describe(engine::RecordFields<SoundMasterData>& fields) {
  fields.Field("_list", &SoundMasterData::_list);
}

std::shared_ptr<const SoundMasterData> SoundMasterData::Load(const std::string& path) {
  auto table = std::make_shared<SoundMasterData>();
  sound_assets::ReadDataAsset(path, *table);
  table->assetPath_ = path;
  return table;
}

std::shared_ptr<Wembric::Scripts::Data::AudioDictionary<Sound>> SoundMasterData::ToDictionary() const {
  std::vector<Wembric::Scripts::Data::AudioDictionary<Sound>::Entry> entries;
  entries.reserve(_list.size());
  // Each entry is copied to the heap, so the dictionary holds no pointers into `_list` and may
  // outlive the table.
  for (const GameAudioInfo& info : _list) entries.push_back(std::make_shared<GameAudioInfo>(info));
  return std::make_shared<Wembric::Scripts::Data::AudioDictionary<Sound>>(entries);
}

void engine::FieldCodec<SoundMasterDataPtr>::Read(const Json& j, SoundMasterDataPtr& out, ReferenceContext&) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) detail::ThrowExpected("a sound table path", j);
  static std::map<std::string, SoundMasterDataPtr> loaded;
  // A scene reload (--watch) reads the tables again, as edited.
  static const engine::Multicast<>::Token reloading =
      engine::SceneReloader::BeforeReload().Add([] { loaded.clear(); });
  (void)reloading;
  std::string path = j.get<std::string>();
  if (auto found = loaded.find(path); found != loaded.end()) {
    out = found->second;
    return;
  }
  try {
    out = SoundMasterData::Load(path);
  } catch (const SceneFileError& error) {
    // Rethrown as a field error, the kind ReadDataAsset catches to add the outer file's name.
    throw FieldError(error.what());
  }
  // Reached only after a successful load, so a failed path is tried again next time.
  loaded[path] = out;
}

engine::Json engine::FieldCodec<SoundMasterDataPtr>::Write(const SoundMasterDataPtr& table,
                                                           ReferenceContext&) {
  if (!table || table->assetPath().empty()) return nullptr;
  return table->assetPath();
}
