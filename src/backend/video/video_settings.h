#pragma once
// What a recording is encoded as: H.264 picture of `width` × `height` at `fps`, AAC stereo sound.
#include <string>

namespace backend {

struct VideoSettings {
  int width = 540;
  int height = 960;
  int fps = 30;
  int sampleRate = 48000;
  // x264 constant quality (0 lossless .. 51 worst; 18-23 looks clean for the game's flat colours).
  int crf = 18;
  std::string preset = "veryfast";
  int threads = 0;  // x264 threads; 0 lets it choose by the processor count
  int audioBitRate = 160000;

  int samplesPerFrame() const { return sampleRate / fps; }
};

}  // namespace backend
