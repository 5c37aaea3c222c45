/*
 * Start builds a player from the sound table and starts the tune on it; OnDestroy disposes of that
 * player.
 */
#include "sound/background_music.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

using Wembric::Scripts::Presentations::AudioPlayer;

VILLAGE_COMPONENT(BackgroundMusic, fields) {
  fields.Field("soundMasterData", &BackgroundMusic::soundMasterData)
      .Field("music", &BackgroundMusic::music, engine::fieldchecks::EnumOneOf(DeclaredSounds()))
      .Field("volume", &BackgroundMusic::volume, engine::fieldchecks::Between(0, 1));
}

void BackgroundMusic::Start() {
  if (!soundMasterData) {
    engine::Log::Warning("BackgroundMusic on " + gameObject().path() + " has no sound table; no music plays");
    return;
  }
  // The player copies the config, so a local is enough.
  const AudioPlayer<Sound>::Config config{.seAudioSourceMaxNum = 0, .bgmAudioSourceMaxNum = 1};
  audioPlayer_ = std::make_unique<AudioPlayer<Sound>>(&config, soundMasterData->ToDictionary());
  audioPlayer_->PlayBgm(music, volume);
}

void BackgroundMusic::OnDestroy() {
  // Null when Start found no table or has not run. The player's root object is created without
  // this component as parent, and only Dispose destroys it explicitly.
  if (audioPlayer_) audioPlayer_->Dispose();
}
