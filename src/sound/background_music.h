#pragma once
// Plays the scene's music from the sound table, looping, from the first frame of the scene until
// the component is destroyed. It has an audio player of its own with one music slot and no effect
// slots, so nothing else can cut the tune off.
#include <memory>

#include "platform/scene/component.h"
#include "sound/audio_player.h"
#include "sound/sound_master_data.h"

class BackgroundMusic : public engine::Component {
 public:
  // Authored
  SoundMasterDataPtr soundMasterData;
  Sound music = Sound::BGM_Normal;
  // Play volume, multiplied by the table's volume for the tune; kept below the effects.
  float volume = 0.45f;

  void Start() override;
  void OnDestroy() override;

  Wembric::Scripts::Presentations::AudioPlayer<Sound>* audioPlayer() const { return audioPlayer_.get(); }

 private:
  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> audioPlayer_;
};
