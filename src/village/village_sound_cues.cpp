/*
 * Turns village events into sound effects. Start builds the audio player from the sound table and
 * subscribes to craft steps, house bursts and displayed anger; each handler picks a sound and
 * passes it to Play, which decides whether it may be heard. Without a table nothing is subscribed.
 */
#include "village/village_sound_cues.h"

#include "platform/log/log.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "village/disruption_object.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/world_manager.h"

using Wembric::Scripts::Presentations::AudioPlayer;

VILLAGE_COMPONENT(VillageSoundCues, fields) {
  fields.Field("soundMasterData", &VillageSoundCues::soundMasterData)
      .Field("volume", &VillageSoundCues::volume, engine::fieldchecks::Between(0, 1));
}

void VillageSoundCues::Start() {
  if (!soundMasterData) {
    engine::Log::Warning("VillageSoundCues on " + gameObject().path() +
                         " has no sound table; it stays silent");
    return;
  }
  // Three slots: a chime rings for two seconds while flips and snips come and go.
  const AudioPlayer<Sound>::Config config{.seAudioSourceMaxNum = 3, .bgmAudioSourceMaxNum = 0};
  audioPlayer_ = std::make_unique<AudioPlayer<Sound>>(&config, soundMasterData->ToDictionary());
  const engine::Ref<VillageSoundCues> self(this);
  // Craft steps and house bursts are announced by class-wide events, so one component hears every
  // craft task and house without holding references to them.
  craftStep_ = CraftTask::OnStepCompleted.Subscribe([self](CraftTask* task) {
    if (self && task) self->OnCraftStep(*task);
  });
  houseBurst_ = House::OnBurst.Subscribe([self](House*) {
    if (self) self->OnHouseBurst();
  });
  // This event belongs to the manager instance, which must therefore exist before this Start runs;
  // the lookup is not repeated later.
  if (WorldManager* world = WorldManager::Instance.get()) {
    angerShown_ = world->OnDisplayedAngry.Subscribe([self](engine::Transform* place, int) {
      if (self) self->OnAngerShown(place);
    });
  } else {
    engine::Log::Warning("VillageSoundCues on " + gameObject().path() +
                         ": no world manager; smashed obstacles stay silent");
  }
}

void VillageSoundCues::OnDestroy() {
  // The audio player is missing when Start stopped for lack of a table.
  if (audioPlayer_) audioPlayer_->Dispose();
}

void VillageSoundCues::OnCraftStep(const CraftTask& task) {
  // For a task of three steps, a current step of 1 or 2 plays at normal pitch and 3 plays at the
  // finishing pitch.
  const bool finished = task.GetCurrentStep() >= task.StepCount();
  Play(Sound::SE_CompletedCraft, finished ? kFinishedCraftPitch : 1.0f);
}

void VillageSoundCues::OnHouseBurst() {
  Play(Sound::SE_Flip);
}

void VillageSoundCues::OnAngerShown(const engine::Transform* place) {
  // Filled tasks ask for the anger effect too; only the smashed obstacles snip.
  if (place && place->gameObject().GetComponent<DisruptionObject>()) Play(Sound::SE_Cut);
}

void VillageSoundCues::Play(Sound sound, float pitch) {
  // Subscriptions stay in place while the component is disabled, so the silence of a disabled
  // component is enforced here.
  if (!audioPlayer_ || !isActiveAndEnabled()) return;
  // PlaySe takes a variable for the clip length; nothing here uses the value afterwards.
  float clipLength = 0;
  audioPlayer_->PlaySe(sound, clipLength, volume, pitch);
}
