#pragma once
// Owners of the libav objects the encoder makes: each frees its object when it goes, so that an encoder
// or writer that throws half-built (a refused setting, a full disk) leaks nothing. The format context's
// owner also closes its file.
#include <memory>

struct AVAudioFifo;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct SwrContext;
struct SwsContext;

namespace backend {

struct FormatContextFree {
  void operator()(AVFormatContext* format) const;
};
struct CodecContextFree {
  void operator()(AVCodecContext* codec) const;
};
struct FrameFree {
  void operator()(AVFrame* frame) const;
};
struct PacketFree {
  void operator()(AVPacket* packet) const;
};
struct ScalerFree {
  void operator()(SwsContext* scaler) const;
};
struct ResamplerFree {
  void operator()(SwrContext* resampler) const;
};
struct AudioFifoFree {
  void operator()(AVAudioFifo* fifo) const;
};

using FormatContextPtr = std::unique_ptr<AVFormatContext, FormatContextFree>;
using CodecContextPtr = std::unique_ptr<AVCodecContext, CodecContextFree>;
using FramePtr = std::unique_ptr<AVFrame, FrameFree>;
using PacketPtr = std::unique_ptr<AVPacket, PacketFree>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerFree>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerFree>;
using AudioFifoPtr = std::unique_ptr<AVAudioFifo, AudioFifoFree>;

}  // namespace backend
