/*
 * Derives the playback position from a clock instead of counting samples. Play and SetPitch store
 * a start position and start time, from which UnwrappedPosition extrapolates at the current pitch.
 * A one-shot therefore ends without any call, as soon as the computed position reaches the clip's
 * length.
 */
#include "platform/audio/audio_voice.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

uint64_t NextVoiceId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

}  // namespace

AudioVoice::AudioVoice(const AudioClock& clock) : clock_(clock), id_(NextVoiceId()) {}

void AudioVoice::SetClip(AudioClipPtr clip) {
  // isPlaying reads the clip's length while playing_ is set, so it is cleared before the clip may
  // become null.
  Stop();
  clip_ = std::move(clip);
}

void AudioVoice::SetVolume(float volume) {
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioVoice::SetPitch(float pitch) {
  // Fixes the position reached at the old pitch. Otherwise 2 s played at pitch 1 would jump to 4 s
  // on a change to pitch 2.
  Rebase();
  pitch_ = std::max(pitch, 0.0f);
}

void AudioVoice::SetLoop(bool loop) {
  // A one-shot that has already ended must not come back when looping is switched on.
  if (!isPlaying()) playing_ = false;
  // A looping sound that is switched to one-shot finishes its current pass.
  if (loop_ && !loop && playing_) {
    startPosition_ = time();
    startedAt_ = clock_.Now();
  }
  loop_ = loop;
}

void AudioVoice::Play() {
  ++playCount_;
  playing_ = clip_ && clip_->samples() > 0;
  startPosition_ = 0.0;
  startedAt_ = clock_.Now();
}

void AudioVoice::Stop() {
  playing_ = false;
}

bool AudioVoice::isPlaying() const {
  if (!playing_) return false;
  return loop_ || UnwrappedPosition() < clip_->length();
}

double AudioVoice::time() const {
  if (!isPlaying()) return 0.0;
  double position = UnwrappedPosition();
  return loop_ ? std::fmod(position, static_cast<double>(clip_->length())) : position;
}

double AudioVoice::UnwrappedPosition() const {
  return startPosition_ + (clock_.Now() - startedAt_) * static_cast<double>(pitch_);
}

void AudioVoice::Rebase() {
  if (!playing_) return;
  startPosition_ = UnwrappedPosition();
  startedAt_ = clock_.Now();
}

}  // namespace engine
