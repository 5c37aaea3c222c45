/*
 * Mixes the playing voices into a float or 16-bit buffer. Publish hands over a complete snapshot
 * of the voices; Render picks up the latest one, Reconcile matches it against the cursors that
 * hold each sound's position and gain, and MixCursor adds each cursor to the output before
 * limiting. A voice missing from a snapshot fades out, so each snapshot must list all voices that
 * should go on sounding. handoffMutex_ guards only the handoff; the cursors and buffers belong to
 * rendering, so render calls must not overlap.
 */
#include "platform/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

constexpr float kFadeSeconds = 0.005f;
constexpr float kLimiterKnee = 0.8f;

float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}

}  // namespace

// Leaves samples up to the knee of 0.8 unchanged and squeezes the excess into the remaining 0.2,
// so loud mixes bend towards 1 instead of clipping. An input of 1.0 gives 0.8 + 0.2 * tanh(1),
// about 0.95.
float SoftLimit(float sample) {
  float magnitude = std::fabs(sample);
  if (magnitude <= kLimiterKnee) return sample;
  float headroom = 1.0f - kLimiterKnee;
  float bent = kLimiterKnee + headroom * std::tanh((magnitude - kLimiterKnee) / headroom);
  return std::copysign(bent, sample);
}

// The gain step lets a fade between silence and full volume take 5 ms, which is 240 frames at
// 48000 Hz. std::max guards the division because the rate is checked only afterwards, in the body.
AudioMixer::AudioMixer(int frequency, int channels)
    : frequency_(frequency),
      channels_(channels),
      gainStepPerFrame_(1.0f / (kFadeSeconds * static_cast<float>(std::max(frequency, 1)))) {
  if (frequency <= 0 || channels <= 0)
    throw std::invalid_argument("audio mixer needs a positive rate and channels");
}

void AudioMixer::Publish(std::vector<VoiceState> voices) {
  std::lock_guard lock(handoffMutex_);
  // Replaces a snapshot that was not picked up yet; only the newest one counts.
  published_ = std::move(voices);
  hasPublished_ = true;
}

void AudioMixer::TakePublished() {
  {
    // Rendering does not wait for a publisher. If the lock is taken, the current cursors play on
    // for this buffer and a later Render picks up the snapshot.
    std::unique_lock lock(handoffMutex_, std::try_to_lock);
    if (!lock.owns_lock() || !hasPublished_) return;
    // Swapping leaves the old snapshot in published_, so its memory is released by a later Publish
    // instead of during rendering.
    std::swap(incoming_, published_);
    hasPublished_ = false;
  }
  Reconcile(incoming_);
}

void AudioMixer::Reconcile(const std::vector<VoiceState>& voices) {
  for (Cursor& cursor : cursors_) {
    if (cursor.fadingOut) continue;
    auto same = std::find_if(voices.begin(), voices.end(), [&](const VoiceState& voice) {
      return voice.voiceId == cursor.voice.voiceId && voice.playCount == cursor.voice.playCount &&
             voice.clip == cursor.voice.clip;
    });
    if (same == voices.end()) {
      cursor.fadingOut = true;  // stopped, restarted or given another clip
      continue;
    }
    cursor.voice.volume = same->volume;
    cursor.voice.pitch = same->pitch;
    cursor.voice.loop = same->loop;
  }
  for (const VoiceState& voice : voices) {
    if (!voice.clip || voice.clip->samples() == 0) continue;
    // A cursor that is fading out does not count as known, so a restarted voice gets a new cursor
    // that overlaps the fading old one. A finished cursor that is not fading does count, which
    // keeps a sound that has ended from starting again.
    bool known = std::any_of(cursors_.begin(), cursors_.end(), [&](const Cursor& cursor) {
      return !cursor.fadingOut && cursor.voice.voiceId == voice.voiceId;
    });
    if (known) continue;
    Cursor cursor;
    cursor.voice = voice;
    cursor.frame = std::max(0.0, voice.position) * voice.clip->frequency();
    // A sound joined from its start plays its own attack; one joined midway fades in.
    cursor.gain = cursor.frame == 0.0 ? voice.volume : 0.0f;
    cursors_.push_back(std::move(cursor));
  }
}

void AudioMixer::MixCursor(Cursor& cursor, float* out, int frames) {
  const AudioClip& clip = *cursor.voice.clip;
  const int clipFrames = clip.samples();
  // Clip frames to advance per output frame: a 22050 Hz clip on a 44100 Hz output moves by 0.5 at
  // pitch 1.
  const double step = static_cast<double>(clip.frequency()) / frequency_ * cursor.voice.pitch;
  const bool monoClip = clip.channels() == 1;
  for (int i = 0; i < frames && !cursor.finished; ++i) {
    float target = cursor.fadingOut ? 0.0f : cursor.voice.volume;
    // The gain moves in small steps to avoid clicks. min and max make it land exactly on the
    // target, which the comparison with 0.0f at the end of the loop relies on.
    if (cursor.gain < target) cursor.gain = std::min(target, cursor.gain + gainStepPerFrame_);
    if (cursor.gain > target) cursor.gain = std::max(target, cursor.gain - gainStepPerFrame_);

    int index = static_cast<int>(cursor.frame);
    float t = static_cast<float>(cursor.frame - index);
    int next = index + 1;
    // The last frame blends into the first one when looping, and otherwise into itself.
    if (next >= clipFrames) next = cursor.voice.loop ? 0 : index;
    for (int channel = 0; channel < channels_; ++channel) {
      float a, b;
      if (monoClip || channels_ == 1) {
        a = monoClip ? clip.Sample(index, 0) : clip.MonoSample(index);
        b = monoClip ? clip.Sample(next, 0) : clip.MonoSample(next);
      } else {
        // Output channels beyond those of the clip repeat its last channel.
        int source = std::min(channel, clip.channels() - 1);
        a = clip.Sample(index, source);
        b = clip.Sample(next, source);
      }
      out[static_cast<size_t>(i) * channels_ + channel] += Lerp(a, b, t) * cursor.gain;
    }

    cursor.frame += step;
    if (cursor.frame >= clipFrames) {
      if (cursor.voice.loop) {
        // Keeps the overshoot so that the loop stays in time: in a clip of 100 frames, position
        // 100.5 continues at 0.5.
        cursor.frame = std::fmod(cursor.frame, static_cast<double>(clipFrames));
      } else {
        cursor.finished = true;
      }
    }
    if (cursor.fadingOut && cursor.gain == 0.0f) cursor.finished = true;
  }
}

void AudioMixer::DropSilentCursors() {
  // A finished cursor that is still published stays as a marker, so it is not started again.
  std::erase_if(cursors_, [](const Cursor& cursor) { return cursor.finished && cursor.fadingOut; });
  for (Cursor& cursor : cursors_) {
    if (cursor.finished) cursor.gain = 0.0f;
  }
}

void AudioMixer::Render(float* out, int frames) {
  TakePublished();
  std::fill(out, out + static_cast<size_t>(frames) * channels_, 0.0f);
  for (Cursor& cursor : cursors_) MixCursor(cursor, out, frames);
  DropSilentCursors();
  for (size_t i = 0; i < static_cast<size_t>(frames) * channels_; ++i) out[i] = SoftLimit(out[i]);
}

void AudioMixer::RenderS16(int16_t* out, int frames) {
  scratch_.resize(static_cast<size_t>(frames) * channels_);
  Render(scratch_.data(), frames);
  // SoftLimit has kept the samples within -1 to 1, so the scaled values fit into 16 bits.
  for (size_t i = 0; i < scratch_.size(); ++i)
    out[i] = static_cast<int16_t>(std::lround(scratch_[i] * 32767.0f));
}

int AudioMixer::activeVoiceCount() const {
  return static_cast<int>(
      std::count_if(cursors_.begin(), cursors_.end(), [](const Cursor& cursor) { return !cursor.finished; }));
}

}  // namespace engine
