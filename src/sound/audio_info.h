#pragma once
// One authored sound: its key, clip and volume factor; and the text-keyed record of it.
#include <string>

#include "platform/audio/audio_clip_library.h"
#include "platform/scene/field_codec.h"

namespace Wembric::Scripts::Data {

template <class TId>
class IAudioInfo {
 public:
  virtual ~IAudioInfo() = default;
  virtual TId id() const = 0;
  virtual engine::AudioClipPtr clip() const = 0;
  // Factor applied to the play volume.
  virtual float volume() const = 0;
};

class AudioInfo : public IAudioInfo<std::string> {
 public:
  AudioInfo() = default;
  AudioInfo(std::string name, engine::AudioClipPtr clip, float volume = 1.0f)
      : _name(std::move(name)), _clip(std::move(clip)), _volume(volume) {}

  std::string id() const override { return _name; }
  engine::AudioClipPtr clip() const override { return _clip; }
  float volume() const override { return _volume; }

  static void Describe(engine::RecordFields<AudioInfo>& fields) {
    fields.Field("_name", &AudioInfo::_name)
        .Field("_clip", &AudioInfo::_clip)
        .Field("_volume", &AudioInfo::_volume);
  }

  std::string _name;
  engine::AudioClipPtr _clip;
  float _volume = 1.0f;
};

}  // namespace Wembric::Scripts::Data
