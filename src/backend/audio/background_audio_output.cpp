#include "backend/audio/background_audio_output.h"

#include <chrono>

#include "platform/trace/trace.h"

namespace engine {

BackgroundAudioOutput::BackgroundAudioOutput(SdlAudioDevice& device)
    : device_(device), opening_(std::async(std::launch::async, [&device] {
        TraceSpan span("audio device open", "audio");
        return device.Open();
      })) {}

BackgroundAudioOutput::~BackgroundAudioOutput() {
  if (opening_.valid()) opening_.wait();
}

bool BackgroundAudioOutput::Poll(AudioSystem& system) {
  if (done_) return true;
  if (opening_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  done_ = true;
  if (opening_.get()) system.SetOutput(device_.mixer());
  return true;
}

}  // namespace engine
