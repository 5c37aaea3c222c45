#pragma once
// Mixes the playing voices into an interleaved float or 16-bit buffer, resampling each clip by
// its rate and pitch (linear interpolation). The game thread publishes the voices once per frame;
// the audio thread renders. The two meet only in Publish/Render: the renderer takes the newest
// published list when the handoff lock is free and otherwise keeps mixing the previous one, so it
// never waits on the game thread.
//
// The renderer keeps its own playback cursor per voice, so sound stays continuous between frames.
// Voices that stop or restart fade out over a few milliseconds instead of clicking; the sum goes
// through a soft limiter that keeps it inside [-1, 1].
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/voice_state.h"

namespace engine {

class AudioMixer {
 public:
  AudioMixer(int frequency, int channels);
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // Game thread: the complete list of voices that should sound now.
  void Publish(std::vector<VoiceState> voices);

  // Audio thread: fills `frames` frames of `channels()` interleaved samples.
  void Render(float* out, int frames);
  void RenderS16(int16_t* out, int frames);

  // Audio thread (or after rendering has stopped): voices the renderer still plays or fades.
  int activeVoiceCount() const;

 private:
  struct Cursor {
    VoiceState voice;
    double frame = 0.0;  // read position in clip frames
    float gain = 0.0f;   // applied gain, moves toward the target without jumps
    bool fadingOut = false;
    bool finished = false;
  };

  void TakePublished();
  void Reconcile(const std::vector<VoiceState>& voices);
  void MixCursor(Cursor& cursor, float* out, int frames);
  void DropSilentCursors();

  const int frequency_;
  const int channels_;
  const float gainStepPerFrame_;

  std::mutex handoffMutex_;
  std::vector<VoiceState> published_;
  bool hasPublished_ = false;

  // Owned by the audio thread.
  std::vector<VoiceState> incoming_;
  std::vector<Cursor> cursors_;
  std::vector<float> scratch_;
};

// Maps any level into [-1, 1]: unchanged up to 0.8, then bending smoothly toward 1.
float SoftLimit(float sample);

}  // namespace engine
