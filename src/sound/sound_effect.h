#pragma once
// The component through which gameplay plays sounds. It builds the dictionary and player from
// the sound table, queues requests and flushes them when its owner calls ManualUpdate each frame,
// and raises the pickup sound's pitch while pickups follow each other within a second.
#include <memory>
#include <vector>

#include "platform/scene/component.h"
#include "sound/audio_player.h"
#include "sound/sound_effects_player.h"
#include "sound/sound_master_data.h"

class SoundEffect : public engine::Component {
 public:
  static constexpr float RaisedPitchResetInterval = 1.0f;
  static constexpr float MaxPitch = 3.0f;
  static constexpr float MinPitch = 1.0f;

  // Authored: the sound table.
  SoundMasterDataPtr soundMasterData;
  // Built from the table by SetAudio.
  std::shared_ptr<Wembric::Scripts::Data::AudioDictionary<Sound>> audioDictionary;
  // Emitters handed to the queue.
  std::vector<Wembric::Scripts::Presentations::ISoundEmitter*> soundEmitters;

  // Builds dictionary, player and queue, then plays the pickup sound once.
  void SetAudio();
  // Queues the pickup sound at the series' next pitch.
  void PlaySE();
  // Flushes the queue and advances the pitch timer; the owner calls it every frame.
  void ManualUpdate(float deltaTime);

  Wembric::Scripts::Presentations::AudioPlayer<Sound>* audioPlayer() const { return _audioPlayer.get(); }
  Wembric::Scripts::Presentations::SoundEffectsPlayer* soundEffectsPlayer() const {
    return _soundEffectsPlayer.get();
  }
  int raisedPitchCount() const { return _raisedPitchCount; }
  float raisedPitchTimer() const { return _raisedPitchTimer; }

 private:
  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> _audioPlayer;
  std::unique_ptr<Wembric::Scripts::Presentations::SoundEffectsPlayer> _soundEffectsPlayer;
  int _raisedPitchCount = 0;
  float _raisedPitchTimer = 0.0f;
};
