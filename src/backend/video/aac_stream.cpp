/*
 * Turns interleaved stereo floats into AAC packets and passes them to the sink. Add converts the
 * samples to planar form and puts them in a FIFO, from which EncodeFrames cuts frames of the
 * encoder's size and Send collects whatever packets come out. The FIFO is needed because callers
 * may add any number of samples at a time. Flush comes last and once, since a drained encoder
 * takes no more frames.
 */
#include "backend/video/aac_stream.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "backend/video/video_error.h"

namespace backend {
namespace {

constexpr const char* kEncoderName = "aac";
constexpr int kChannels = 2;

void Check(int code, const std::string& what) {
  if (code < 0) throw VideoError(what + ": " + AvErrorText(code));
}

}  // namespace

bool HasAacEncoder() {
  return avcodec_find_encoder_by_name(kEncoderName) != nullptr;
}

AacStream::AacStream(AVFormatContext& format, const VideoSettings& settings, PacketSink sink)
    : sink_(std::move(sink)) {
  const AVCodec* codec = avcodec_find_encoder_by_name(kEncoderName);
  if (!codec) throw VideoError("this libavcodec has no AAC encoder");
  stream_ = avformat_new_stream(&format, nullptr);
  codec_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!stream_ || !codec_ || !frame_ || !packet_) throw VideoError("out of memory for the audio encoder");

  AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;  // not const: swr_alloc_set_opts2 takes it so
  codec_->sample_fmt = AV_SAMPLE_FMT_FLTP;
  codec_->sample_rate = settings.sampleRate;
  Check(av_channel_layout_copy(&codec_->ch_layout, &stereo), "audio channel layout");
  codec_->bit_rate = settings.audioBitRate;
  codec_->time_base = AVRational{1, settings.sampleRate};
  // Containers such as MP4 keep the codec configuration in the file header, so the encoder must be
  // told before it opens.
  if (format.oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  Check(avcodec_open2(codec_.get(), codec, nullptr), "cannot start the AAC encoder");
  // Copied after opening, because the encoder fills in its configuration data then.
  Check(avcodec_parameters_from_context(stream_->codecpar, codec_.get()), "AAC stream parameters");
  stream_->time_base = codec_->time_base;

  SwrContext* converter = nullptr;
  const int made =
      swr_alloc_set_opts2(&converter, &codec_->ch_layout, AV_SAMPLE_FMT_FLTP, settings.sampleRate, &stereo,
                          AV_SAMPLE_FMT_FLT, settings.sampleRate, 0, nullptr);
  // Owned before the result is checked, so a throw still frees it.
  converter_.reset(converter);
  Check(made, "audio converter");
  Check(swr_init(converter_.get()), "audio converter");
  // Only a starting size; writing grows the FIFO when needed.
  fifo_.reset(av_audio_fifo_alloc(AV_SAMPLE_FMT_FLTP, kChannels, codec_->frame_size * 4));
  if (!fifo_) throw VideoError("out of memory for the audio buffer");
}

void AacStream::Add(const float* interleaved, int frames) {
  if (frames <= 0) return;
  // Left samples fill the first half, right the second: for 800 frames the buffer holds 1600
  // floats and right starts at index 800.
  planar_.resize(static_cast<size_t>(frames) * kChannels);
  uint8_t* planes[kChannels] = {reinterpret_cast<uint8_t*>(planar_.data()),
                                reinterpret_cast<uint8_t*>(planar_.data() + frames)};
  const uint8_t* input[1] = {reinterpret_cast<const uint8_t*>(interleaved)};
  // Input and output rates are equal, so room for `frames` samples per channel is enough.
  int converted = swr_convert(converter_.get(), planes, frames, input, frames);
  Check(converted, "audio conversion");
  if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(planes), converted) < converted)
    throw VideoError("out of memory for the audio buffer");
  samplesAdded_ += converted;
  EncodeFrames(false);
}

void AacStream::Flush() {
  EncodeFrames(true);
  Send(nullptr);
}

// With 1024-sample frames and 800 samples per Add, the first call encodes nothing, the second
// takes 1024 of 1600 and leaves 576. Flush then sends those 576 as the short last frame.
void AacStream::EncodeFrames(bool includeShortLast) {
  const int frameSize = codec_->frame_size;
  for (;;) {
    int available = av_audio_fifo_size(fifo_.get());
    if (available == 0 || (available < frameSize && !includeShortLast)) return;
    int take = available < frameSize ? available : frameSize;
    // The encoder may still hold a reference to the previous buffer, so each frame gets a new one.
    av_frame_unref(frame_.get());
    frame_->nb_samples = take;
    frame_->format = AV_SAMPLE_FMT_FLTP;
    frame_->sample_rate = codec_->sample_rate;
    Check(av_channel_layout_copy(&frame_->ch_layout, &codec_->ch_layout), "audio channel layout");
    Check(av_frame_get_buffer(frame_.get(), 0), "audio frame buffer");
    if (av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame_->data), take) < take)
      throw VideoError("audio buffer underrun");
    // The time base is one sample, so timestamps count samples: 0, 1024, 2048.
    frame_->pts = nextPts_;
    nextPts_ += take;
    Send(frame_.get());
  }
}

// A null frame starts draining. One frame may yield no packet or several, so packets are read
// until the encoder wants more input (EAGAIN) or is empty (EOF).
void AacStream::Send(AVFrame* frame) {
  Check(avcodec_send_frame(codec_.get(), frame), "AAC encoding");
  for (;;) {
    int received = avcodec_receive_packet(codec_.get(), packet_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    Check(received, "AAC encoding");
    packet_->stream_index = stream_->index;
    // Writing the header may change the stream's time base, so the current one is read for each
    // packet.
    av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
    sink_(*packet_);
    av_packet_unref(packet_.get());
  }
}

}  // namespace backend
