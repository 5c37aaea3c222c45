#pragma once
// The game's sound table, a data asset: for each `Sound` key an audio clip and a volume factor. A
// key may have several entries; one of them is picked at random when it plays.
//
//   {"_list": [{"_sound": "SE_TakeItem", "_audioClip": "sounds/se_take_item.wav", "_volume": 1.0}, ...]}
#include <memory>
#include <string>
#include <vector>

#include "sound/audio_dictionary.h"
#include "sound/sound.h"

class SoundMasterData {
 public:
  static constexpr const char* kCreateMenuPath = "ScritableObject/Sound Data";
  static constexpr const char* kDefaultAssetName = "SoundMasterData";
  // Where the game's table is packaged, relative to the assets folder.
  static constexpr const char* kGameTablePath = "sounds/SoundMasterData.json";

  class GameAudioInfo : public Wembric::Scripts::Data::IAudioInfo<Sound> {
   public:
    GameAudioInfo() = default;
    GameAudioInfo(Sound sound, engine::AudioClipPtr audioClip, float volume = 1.0f)
        : _sound(sound), _audioClip(std::move(audioClip)), _volume(volume) {}

    Sound id() const override { return _sound; }
    engine::AudioClipPtr clip() const override { return _audioClip; }
    float volume() const override { return _volume; }

    static void Describe(engine::RecordFields<GameAudioInfo>& fields);

    Sound _sound = Sound::Undefined;
    engine::AudioClipPtr _audioClip;
    float _volume = 1.0f;
  };

  SoundMasterData() = default;
  explicit SoundMasterData(std::vector<GameAudioInfo> list) : _list(std::move(list)) {}

  // Reads the table from a JSON file (absolute, or relative to the assets folder), loading its
  // clips. Throws engine::SceneFileError naming the file and the entry that is wrong.
  static std::shared_ptr<const SoundMasterData> Load(const std::string& path);

  const std::vector<GameAudioInfo>& list() const { return _list; }
  // The asset path it was loaded from (empty for a table made in code).
  const std::string& assetPath() const { return assetPath_; }

  // A dictionary over copies of the entries.
  std::shared_ptr<Wembric::Scripts::Data::AudioDictionary<Sound>> ToDictionary() const;

  static void Describe(engine::RecordFields<SoundMasterData>& fields);

 private:
  std::vector<GameAudioInfo> _list;
  std::string assetPath_;
};

using SoundMasterDataPtr = std::shared_ptr<const SoundMasterData>;

// Authored sound-table fields: the table's asset path, loaded once per path.
template <>
struct engine::FieldCodec<SoundMasterDataPtr> {
  static void Read(const Json& j, SoundMasterDataPtr& out, ReferenceContext&);
  static Json Write(const SoundMasterDataPtr& table, ReferenceContext&);
};
