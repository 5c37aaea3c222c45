#pragma once
// One audio source's playback state on the game side: clip, volume, pitch, loop, play and stop.
// The playback position follows the clock it was given: playing at pitch p, a clip of length L
// stays playing for L / p seconds of that clock (forever when looping). No samples are touched
// here; the mixer renders what the voices describe.
#include <cstdint>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_clock.h"

namespace engine {

// The mix a voice belongs to: the player can silence music and effects apart.
enum class AudioBus { Effects = 0, Music = 1 };

class AudioVoice {
 public:
  explicit AudioVoice(const AudioClock& clock);
  AudioVoice(const AudioVoice&) = delete;
  AudioVoice& operator=(const AudioVoice&) = delete;

  const AudioClipPtr& clip() const { return clip_; }
  // Changing the clip stops playback.
  void SetClip(AudioClipPtr clip);

  float volume() const { return volume_; }
  // Clamped to [0, 1].
  void SetVolume(float volume);

  float pitch() const { return pitch_; }
  // Playback speed factor (also shifts the frequency); negative values are taken as 0 (frozen).
  void SetPitch(float pitch);

  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  AudioBus bus() const { return bus_; }
  void SetBus(AudioBus bus) { bus_ = bus; }

  // Starts the clip from its beginning (restarts it when already playing). Without a clip, or
  // with an empty one, nothing plays.
  void Play();
  void Stop();
  bool isPlaying() const;

  // Seconds into the clip (wrapped when looping); 0 when stopped.
  double time() const;

  // Unique among all voices of the process; tells voices apart in the mixer.
  uint64_t id() const { return id_; }
  // Changes with every Play, so the mixer can tell a restart from a continuing sound.
  uint64_t playCount() const { return playCount_; }

 private:
  double UnwrappedPosition() const;
  void Rebase();

  const AudioClock& clock_;
  const uint64_t id_;
  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  AudioBus bus_ = AudioBus::Effects;
  bool playing_ = false;
  uint64_t playCount_ = 0;
  // Position in clip seconds at clock time `startedAt_`; advances at `pitch_` from there.
  double startPosition_ = 0.0;
  double startedAt_ = 0.0;
};

}  // namespace engine
