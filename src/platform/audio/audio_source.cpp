/*
 * Ties a scene component to an AudioVoice. Awake copies the authored settings into the voice and
 * registers it with the audio system; from then on the setters change voice and settings together.
 * Enabling may start playback, disabling stops it, and destruction takes the voice off the
 * system's list.
 */
#include "platform/audio/audio_source.h"

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"

namespace engine {

VILLAGE_COMPONENT(AudioSource, fields) {
  fields.Field("clip", &AudioSourceSettings::authoredClip)
      .Field("volume", &AudioSourceSettings::authoredVolume)
      .Field("pitch", &AudioSourceSettings::authoredPitch)
      .Field("loop", &AudioSourceSettings::authoredLoop)
      .Field("playOnAwake", &AudioSourceSettings::playOnAwake);
}

AudioSource::AudioSource() : system_(Engine::Current().System<AudioSystem>()), voice_(system_.clock()) {}

AudioSource::~AudioSource() {
  // The system holds a plain pointer to the voice, so it must go before the voice does. Repeating
  // this after OnDestroy is harmless.
  system_.Unregister(voice_);
}

void AudioSource::SetClip(AudioClipPtr clip) {
  authoredClip = clip;
  voice_.SetClip(std::move(clip));
}

void AudioSource::SetVolume(float volume) {
  // The voice clamps, so the setting is read back from it: 1.5 is stored as 1.
  voice_.SetVolume(volume);
  authoredVolume = voice_.volume();
}

void AudioSource::SetPitch(float pitch) {
  voice_.SetPitch(pitch);
  authoredPitch = voice_.pitch();
}

void AudioSource::SetLoop(bool loop) {
  voice_.SetLoop(loop);
  authoredLoop = loop;
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    Log::Warning("audio: cannot play a disabled audio source: " + gameObject().path());
    return;
  }
  voice_.Play();
}

void AudioSource::Stop() {
  voice_.Stop();
}

void AudioSource::Awake() {
  // Authored values arrive in the settings before the source wakes.
  voice_.SetClip(authoredClip);
  voice_.SetVolume(authoredVolume);
  voice_.SetPitch(authoredPitch);
  voice_.SetLoop(authoredLoop);
  system_.Register(voice_);
}

void AudioSource::OnEnable() {
  // Awake must have run first, since clip() reads the voice and not the authored setting.
  if (playOnAwake && clip()) voice_.Play();
}

void AudioSource::OnDisable() {
  voice_.Stop();
}

void AudioSource::OnDestroy() {
  system_.Unregister(voice_);
}

}  // namespace engine
