#pragma once
// Collects sound requests during a frame and plays them all at the flush: first the sounds that
// emitters ask for, then the queued requests in order of arrival.
#include <memory>
#include <vector>

#include "sound/audio_player.h"
#include "sound/sound.h"
#include "sound/sound_emit_event_data.h"

namespace Wembric::Scripts::Presentations {

class SoundEffectsPlayer {
 public:
  // The player must outlive this queue.
  explicit SoundEffectsPlayer(AudioPlayer<Sound>& audioPlayer) : _audioPlayer(audioPlayer) {}

  // Emitters are not owned; they must stay alive while they are listed.
  void Add(const std::vector<ISoundEmitter*>& emitters);
  void Clear() { _emitters.clear(); }
  void Emmit(const SoundEmitEventData& event) { _requestingSounds.push_back(event); }

  // Plays the emitters' sounds and the queued ones, then empties the queue.
  void Update(float deltaTime);

  const std::vector<SoundEmitEventData>& requestingSounds() const { return _requestingSounds; }

 private:
  AudioPlayer<Sound>& _audioPlayer;
  std::vector<ISoundEmitter*> _emitters;
  std::vector<SoundEmitEventData> _requestingSounds;
};

}  // namespace Wembric::Scripts::Presentations
