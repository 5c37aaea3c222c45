#pragma once
// The game side of audio: the clock that sources play against, the voices that exist, and the
// mixer (if any) that turns them into sound. At the end of every frame the playing voices go to
// the mixer. Without a mixer (headless runs, tests) nothing is rendered, but voices still start,
// end and report isPlaying on the clock.
//
// As an engine system (Engine::System<AudioSystem>()) it plays against the engine's game clock.
#include <memory>
#include <vector>

#include "platform/audio/audio_clock.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_voice.h"
#include "platform/loop/engine_system.h"

namespace engine {

class Engine;

// Game time of one engine, as an audio clock.
class GameTimeClock : public AudioClock {
 public:
  explicit GameTimeClock(Engine& engine) : engine_(engine) {}
  double Now() const override;

 private:
  Engine& engine_;
};

class AudioSystem : public EngineSystem {
 public:
  // Plays against the game clock of the current engine.
  AudioSystem();
  // Plays against `clock`, which must outlive the system.
  explicit AudioSystem(const AudioClock& clock) : clock_(clock) {}
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  const AudioClock& clock() const { return clock_; }

  // Voices announce themselves while they exist; registering twice has no further effect.
  void Register(const AudioVoice& voice);
  void Unregister(const AudioVoice& voice);
  int voiceCount() const { return static_cast<int>(voices_.size()); }

  // The registered voices that are playing now, in registration order, each at its bus's gain; a
  // bus at gain 0 sends nothing.
  std::vector<VoiceState> PlayingVoices() const;
  // Gain of a whole bus, clamped to [0, 1] (the player's music and sound-effect switches).
  void SetBusGain(AudioBus bus, float gain);
  float busGain(AudioBus bus) const { return busGains_[static_cast<int>(bus)]; }

  // The mixer that renders the voices; null for none. The mixer must outlive its use here.
  void SetOutput(AudioMixer* mixer) { output_ = mixer; }
  AudioMixer* output() const { return output_; }
  // Sends the playing voices to the mixer, decoding clips not decoded yet; does nothing without one.
  void Publish() const;

  // After everything of the frame has run.
  void OnEndOfFrame() override { Publish(); }
  // No frames run while paused: fall silent now, and play on when back.
  void OnApplicationPause(bool /*paused*/) override { Publish(); }

 private:
  std::unique_ptr<GameTimeClock> gameClock_;
  const AudioClock& clock_;
  std::vector<const AudioVoice*> voices_;
  AudioMixer* output_ = nullptr;
  float busGains_[2] = {1.0f, 1.0f};
};

}  // namespace engine
