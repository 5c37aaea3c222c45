#pragma once
// Reads an MP4 back with libavformat and decodes every frame, for checking what the recorder wrote.
#include <cstdint>
#include <string>
#include <vector>

namespace video_testing {

struct DecodedRecording {
  // Picture track.
  std::string videoCodec;
  std::string pixelFormat;
  int width = 0, height = 0;
  double frameRate = 0;
  int videoFrames = 0;
  std::vector<unsigned char> firstFrameRgba;  // top row first
  // Sound track.
  std::string audioCodec;
  int sampleRate = 0, channels = 0;
  std::vector<float> mono;  // the channels' mean, every decoded sample
  // The index ("moov") comes before the media data ("mdat"): playable while downloading.
  bool indexAtFront = false;

  double audioSeconds() const { return sampleRate ? double(mono.size()) / sampleRate : 0; }
};

// Throws std::runtime_error naming the file when it cannot be read or decoded.
DecodedRecording ReadRecording(const std::string& path);

}  // namespace video_testing
