/*
 * Gathers sounds from two sources, emitters that are polled and requests that are pushed, and
 * plays both through one audio player at each flush.
 */
#include "sound/sound_effects_player.h"

namespace Wembric::Scripts::Presentations {

// Appends without looking for duplicates, so an emitter listed twice is asked twice per flush.
void SoundEffectsPlayer::Add(const std::vector<ISoundEmitter*>& emitters) {
  _emitters.insert(_emitters.end(), emitters.begin(), emitters.end());
}

void SoundEffectsPlayer::Update(float /*deltaTime*/) {
  for (ISoundEmitter* emitter : _emitters) {
    std::optional<SoundEmitEventData> event;
    // An emitter that returns true but leaves the event empty is skipped and gets no OnSoundEmmit
    // call.
    if (!emitter->HasSoundEmmitEventOnThisFrame(event) || !event) continue;
    float clipLength = 0.0f;
    _audioPlayer.PlaySe(event->type(), clipLength, 1.0f, event->pitch());
    emitter->OnSoundEmmit(clipLength);
  }
  if (_requestingSounds.empty()) return;
  // Taken out first, so a request made while playing waits for the next flush.
  std::vector<SoundEmitEventData> requests;
  requests.swap(_requestingSounds);
  for (const SoundEmitEventData& request : requests) {
    float clipLength = 0.0f;
    _audioPlayer.PlaySe(request.type(), clipLength, 1.0f, request.pitch());
  }
}

}  // namespace Wembric::Scripts::Presentations
