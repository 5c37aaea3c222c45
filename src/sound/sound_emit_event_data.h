#pragma once
// A request to play a sound: which one, at which pitch, with an identifier of its own.
#include <optional>

#include "sound/guid.h"
#include "sound/sound.h"

namespace Wembric::Scripts::Presentations {

class SoundEmitEventData {
 public:
  explicit SoundEmitEventData(Sound type) : SoundEmitEventData(type, 1.0f) {}
  SoundEmitEventData(Sound type, float pitch) : _guid(Utils::Guid::NewGuid()), _type(type), _pitch(pitch) {}

  const Utils::Guid& guid() const { return _guid; }
  Sound type() const { return _type; }
  float pitch() const { return _pitch; }

 private:
  Utils::Guid _guid;
  Sound _type;
  float _pitch;
};

// An object that wants to make sounds on its own, asked once per flush.
class ISoundEmitter {
 public:
  virtual ~ISoundEmitter() = default;
  // True, with the sound in `event`, when the object wants a sound this frame.
  virtual bool HasSoundEmmitEventOnThisFrame(std::optional<SoundEmitEventData>& event) = 0;
  // The length in seconds of the clip started for it (0 when the key had no sound).
  virtual void OnSoundEmmit(float clipLength) = 0;
};

}  // namespace Wembric::Scripts::Presentations
