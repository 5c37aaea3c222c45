/*
 * Turns pickups into queued sound requests whose pitch climbs through a series, and plays them at
 * the next ManualUpdate. SetAudio has to run before anything is heard.
 */
#include "sound/sound_effect.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

using Wembric::Scripts::Presentations::AudioPlayer;
using Wembric::Scripts::Presentations::SoundEffectsPlayer;
using Wembric::Scripts::Presentations::SoundEmitEventData;

VILLAGE_COMPONENT(SoundEffect, fields) {
  fields.Field("soundMasterData", &SoundEffect::soundMasterData);
}

void SoundEffect::SetAudio() {
  if (soundMasterData) {
    audioDictionary = soundMasterData->ToDictionary();
  } else {
    engine::Log::Warning("SoundEffect on " + gameObject().path() + " has no sound table; it stays silent");
    audioDictionary = std::make_shared<Wembric::Scripts::Data::AudioDictionary<Sound>>();
  }
  _audioPlayer = std::make_unique<AudioPlayer<Sound>>(audioDictionary);
  // The queue keeps a reference to the player, so the player is built first.
  _soundEffectsPlayer = std::make_unique<SoundEffectsPlayer>(*_audioPlayer);
  _soundEffectsPlayer->Clear();
  _soundEffectsPlayer->Add(soundEmitters);
  PlaySE();
}

void SoundEffect::PlaySE() {
  // The series goes on while the last request is at most a second old, otherwise it restarts at 0.
  // Each step adds 0.25: n = 0 gives 1.0, n = 1 gives 1.25, and from n = 8 the pitch stays at 3.0.
  int n = _raisedPitchTimer <= RaisedPitchResetInterval ? _raisedPitchCount : 0;
  _raisedPitchCount = n + 1;
  _raisedPitchTimer = 0.0f;
  float pitch = MinPitch + (MaxPitch - MinPitch) * std::min(1.0f, static_cast<float>(n) * 0.125f);
  // Before SetAudio there is nothing to play through; the series still counts the request.
  if (_soundEffectsPlayer) _soundEffectsPlayer->Emmit(SoundEmitEventData(Sound::SE_TakeItem, pitch));
}

void SoundEffect::ManualUpdate(float deltaTime) {
  if (_soundEffectsPlayer) _soundEffectsPlayer->Update(deltaTime);
  _raisedPitchTimer += deltaTime;
}
