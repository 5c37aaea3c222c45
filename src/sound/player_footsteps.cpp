/*
 * Start builds a player with effect slots only, each foot event plays one step through it, and
 * OnDestroy disposes of it. The step counter carries the left and right alternation from one event
 * to the next.
 */
#include "sound/player_footsteps.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

using Wembric::Scripts::Presentations::AudioPlayer;

VILLAGE_COMPONENT(PlayerFootsteps, fields) {
  fields.Field("soundMasterData", &PlayerFootsteps::soundMasterData)
      .Field("ground", &PlayerFootsteps::ground, engine::fieldchecks::EnumOneOf(DeclaredSounds()))
      .Field("volume", &PlayerFootsteps::volume, engine::fieldchecks::Between(0, 1));
}

void PlayerFootsteps::Start() {
  if (!soundMasterData) {
    engine::Log::Warning("PlayerFootsteps on " + gameObject().path() +
                         " has no sound table; steps are silent");
    return;
  }
  // Two slots: a step rings out while the next one starts.
  const AudioPlayer<Sound>::Config config{.seAudioSourceMaxNum = 2, .bgmAudioSourceMaxNum = 0};
  audioPlayer_ = std::make_unique<AudioPlayer<Sound>>(&config, soundMasterData->ToDictionary());
}

void PlayerFootsteps::OnDestroy() {
  // Null when Start found no sound table or has not run.
  if (audioPlayer_) audioPlayer_->Dispose();
}

bool PlayerFootsteps::OnAnimationEvent(const std::string& function) {
  // False leaves events of other names unclaimed.
  if (function != kFootStepEvent) return false;
  // Taken even before Start, so that the animator never reports the event as unreceived.
  if (!audioPlayer_) return true;
  // Counts 0, 1, 2 give pitches 1.0, 0.94, 1.0. Events that arrive without a player return earlier
  // and do not advance the count.
  const float pitch = stepCount_ % 2 == 0 ? kLeftFootPitch : kRightFootPitch;
  ++stepCount_;
  // PlaySe requires this output; the steps have no use for the length.
  float clipLength = 0;
  audioPlayer_->PlaySe(ground, clipLength, volume, pitch);
  return true;
}
