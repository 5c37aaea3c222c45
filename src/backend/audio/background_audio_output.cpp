/*
 * Moves the slow opening of a sound device off the game thread and lets that thread collect the
 * result by polling. The worker's last act is to write one atomic state; Poll reads it, joins the
 * thread and attaches the mixer once. A failed opening also ends the polling, with no output set.
 */
#include "backend/audio/background_audio_output.h"

#include "platform/trace/trace.h"

namespace engine {

BackgroundAudioOutput::BackgroundAudioOutput(SdlAudioDevice& device) : device_(device) {
  thread_ = SDL_CreateThread(&BackgroundAudioOutput::Open, "audio open", this);
  if (!thread_) Open(this);  // no thread to be had: open it here
}

BackgroundAudioOutput::~BackgroundAudioOutput() {
  if (thread_) SDL_WaitThread(thread_, nullptr);
}

int BackgroundAudioOutput::Open(void* self) {
  auto* output = static_cast<BackgroundAudioOutput*>(self);
  TraceSpan span("audio device open", "audio");
  // The release store pairs with the acquire load in Poll, so a thread that reads kOpened also
  // sees the mixer Open() built.
  output->state_.store(output->device_.Open() ? kOpened : kFailed, std::memory_order_release);
  return 0;
}

bool BackgroundAudioOutput::Poll(AudioSystem& system) {
  if (done_) return true;
  int state = state_.load(std::memory_order_acquire);
  if (state == kOpening) return false;
  if (thread_) SDL_WaitThread(thread_, nullptr);
  thread_ = nullptr;
  done_ = true;
  if (state == kOpened) system.SetOutput(device_.mixer());
  return true;
}

}  // namespace engine
