#pragma once
// Footsteps of the player character. The run state of the character's animator calls the
// animation event "FootStep" where a foot lands (as the run starts and every half cycle), so the
// steps follow the run cycle and its speed and stop as soon as the character stands. Each step
// plays the authored ground's sound softly, the feet alternating between two close pitches,
// through an audio player of its own so that steps never cut off the pickup sounds.
#include <memory>
#include <string>

#include "platform/anim/animation_event_receiver.h"
#include "platform/scene/component.h"
#include "sound/audio_player.h"
#include "sound/sound_master_data.h"

class PlayerFootsteps : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr const char* kFootStepEvent = "FootStep";
  static constexpr float kLeftFootPitch = 1.0f;
  static constexpr float kRightFootPitch = 0.94f;

  // Authored
  SoundMasterDataPtr soundMasterData;
  Sound ground = Sound::SE_FootStepGrass;
  float volume = 0.3f;

  void Start() override;
  void OnDestroy() override;
  bool OnAnimationEvent(const std::string& function) override;

  Wembric::Scripts::Presentations::AudioPlayer<Sound>* audioPlayer() const { return audioPlayer_.get(); }
  int stepCount() const { return stepCount_; }

 private:
  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> audioPlayer_;
  int stepCount_ = 0;
};
