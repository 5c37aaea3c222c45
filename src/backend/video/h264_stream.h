#pragma once
// The picture track: RGBA frames converted to yuv420p (BT.709, limited range) and encoded with libx264.
#include <cstdint>
#include <functional>

#include "backend/video/av_owners.h"
#include "backend/video/video_settings.h"

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

namespace backend {

class H264Stream {
 public:
  using PacketSink = std::function<void(AVPacket&)>;

  // Adds the stream to `format` (before its header is written); throws VideoError when libx264 is
  // missing or refuses the settings.
  H264Stream(AVFormatContext& format, const VideoSettings& settings, PacketSink sink);
  H264Stream(const H264Stream&) = delete;
  H264Stream& operator=(const H264Stream&) = delete;

  // Encodes one frame of width × height RGBA pixels, bottom row first (as GL reads them).
  void Encode(const uint8_t* rgbaBottomUp);
  // Drains the encoder's delayed frames.
  void Flush();
  int64_t framesEncoded() const { return nextPts_; }

 private:
  void Send(AVFrame* frame);

  PacketSink sink_;
  CodecContextPtr codec_;
  AVStream* stream_ = nullptr;  // the format context's
  ScalerPtr converter_;
  FramePtr frame_;
  PacketPtr packet_;
  int width_ = 0, height_ = 0;
  int64_t nextPts_ = 0;
};

// True when this libavcodec has libx264.
bool HasH264Encoder();

}  // namespace backend
