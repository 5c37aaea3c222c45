#pragma once
// The village's event sounds, played when the game says something happened: a chime when a payment
// completes a step of a craft task (a little higher for the last step, the finished rebuild), a flip
// when a house bursts into fragments, and a snip when a disruption object is smashed (the moment its
// anger effect is asked for). It listens to CraftTask::OnStepCompleted, House::OnBurst and
// WorldManager::OnDisplayedAngry from its Start to its destruction, and plays through an audio
// player of its own.
#include <memory>

#include "platform/core/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "sound/audio_player.h"
#include "sound/sound_master_data.h"

class CraftTask;
class House;

class VillageSoundCues : public engine::Component {
 public:
  // The finished rebuild's chime, a major third above the steps' one.
  static constexpr float kFinishedCraftPitch = 1.26f;

  // Authored
  SoundMasterDataPtr soundMasterData;
  // Play volume of every cue, multiplied by the table's volume for the sound.
  float volume = 0.8f;

  void Start() override;
  void OnDestroy() override;

  Wembric::Scripts::Presentations::AudioPlayer<Sound>* audioPlayer() const { return audioPlayer_.get(); }

 private:
  void OnCraftStep(const CraftTask& task);
  void OnHouseBurst();
  void OnAngerShown(const engine::Transform* place);
  void Play(Sound sound, float pitch = 1.0f);

  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> audioPlayer_;
  engine::Subscription craftStep_;
  engine::Subscription houseBurst_;
  engine::Subscription angerShown_;
};
