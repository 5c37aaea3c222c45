#pragma once
// The recorder's encoder as the game sees it: an open recording that takes pictures and sound, and the
// factory that makes one. The encoder (libav) lives in its own loadable module so that only `village
// record` pays for loading it; VideoModule (video_module.h) loads the factory.
#include <cstdint>
#include <memory>
#include <string>

#include "backend/video/video_settings.h"

namespace backend {

class VideoOutput {
 public:
  virtual ~VideoOutput() = default;
  // One picture: width × height RGBA, bottom row first.
  virtual void AddVideoFrame(const uint8_t* rgbaBottomUp) = 0;
  // Interleaved stereo samples at the settings' rate.
  virtual void AddAudio(const float* interleaved, int frames) = 0;
  // Drains the encoders and puts the file in place; throws VideoError (e.g. a full disk).
  virtual void Finish() = 0;
  virtual const std::string& path() const = 0;
  virtual const VideoSettings& settings() const = 0;
  virtual int64_t videoFrames() const = 0;
};

class VideoEncoderFactory {
 public:
  // Why a recording cannot be made here (a missing encoder), or "".
  virtual std::string MissingEncoders() const = 0;
  // Opens a recording to `path`; throws VideoError (no encoder, an unwritable path).
  virtual std::unique_ptr<VideoOutput> Open(const std::string& path, const VideoSettings& settings) const = 0;

 protected:
  ~VideoEncoderFactory() = default;
};

// The module's one exported function, with C linkage so that it is found by this plain name. It returns
// the factory when the module was built against this interface version, else null.
inline constexpr int kVideoModuleVersion = 1;
inline constexpr char kVideoModuleEntry[] = "village_video_encoder_factory";
using VideoModuleEntry = const VideoEncoderFactory* (*)(int interfaceVersion);

}  // namespace backend
