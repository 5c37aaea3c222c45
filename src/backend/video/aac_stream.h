#pragma once
// The sound track: interleaved float stereo from the game's mixer, converted to planar float with
// libswresample, cut into the encoder's 1024-sample frames and encoded with libavcodec's own AAC.
#include <cstdint>
#include <functional>
#include <vector>

#include "backend/video/av_owners.h"
#include "backend/video/video_settings.h"

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace backend {

class AacStream {
 public:
  using PacketSink = std::function<void(AVPacket&)>;

  AacStream(AVFormatContext& format, const VideoSettings& settings, PacketSink sink);
  AacStream(const AacStream&) = delete;
  AacStream& operator=(const AacStream&) = delete;

  // Adds `frames` stereo sample frames (left, right, left, ...).
  void Add(const float* interleaved, int frames);
  // Encodes what is left (a last, shorter frame) and drains the encoder.
  void Flush();
  int64_t samplesAdded() const { return samplesAdded_; }

 private:
  void EncodeFrames(bool includeShortLast);
  void Send(AVFrame* frame);

  PacketSink sink_;
  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;  // the format context's
  ResamplerPtr converter_;
  AudioFifoPtr fifo_;
  FramePtr frame_;
  PacketPtr packet_;
  std::vector<float> planar_;
  int64_t samplesAdded_ = 0;
  int64_t nextPts_ = 0;
};

// True when this libavcodec has its native AAC encoder.
bool HasAacEncoder();

}  // namespace backend
