#pragma once
// A component that plays clips: clip, volume, pitch, loop, Play, Stop and isPlaying, on the game
// clock. It wraps an AudioVoice registered with the engine's AudioSystem, which hands playing
// voices to the mixer. Deactivating or disabling the source stops it; with playOnAwake it starts
// its clip whenever it becomes active.
#include "platform/audio/audio_clip_library.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/audio_voice.h"
#include "platform/scene/component.h"

namespace engine {

// The authored settings of an AudioSource, kept equal to its current state so that copies made by
// Instantiate take them over. Change them through the AudioSource's setters.
struct AudioSourceSettings {
  AudioClipPtr authoredClip;
  float authoredVolume = 1.0f;
  float authoredPitch = 1.0f;
  bool authoredLoop = false;
  bool playOnAwake = true;
};

class AudioSource : public Component, public AudioSourceSettings {
 public:
  AudioSource();
  ~AudioSource() override;

  const AudioClipPtr& clip() const { return voice_.clip(); }
  void SetClip(AudioClipPtr clip);
  float volume() const { return voice_.volume(); }
  void SetVolume(float volume);
  float pitch() const { return voice_.pitch(); }
  void SetPitch(float pitch);
  bool loop() const { return voice_.loop(); }
  void SetLoop(bool loop);
  AudioBus bus() const { return voice_.bus(); }
  void SetBus(AudioBus bus) { voice_.SetBus(bus); }

  // Starts the clip from its beginning; a source on an inactive object or disabled does not play.
  void Play();
  void Stop();
  bool isPlaying() const { return voice_.isPlaying(); }
  // Seconds into the clip.
  double time() const { return voice_.time(); }

  const AudioVoice& voice() const { return voice_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSystem& system_;
  AudioVoice voice_;
};

}  // namespace engine
