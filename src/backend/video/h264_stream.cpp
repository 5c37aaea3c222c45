/*
 * Turns RGBA pictures into H.264 packets and passes them to the sink. The constructor opens the
 * encoder, then sets up one reusable YUV frame and the scaler that fills it. Encode converts a
 * picture into that frame, numbers it and sends it, while Send hands on the packets that are
 * ready. The encoder holds pictures back, so the last packets come out only with Flush, after
 * which no more can be encoded.
 */
#include "backend/video/h264_stream.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include "backend/video/video_error.h"

namespace backend {
namespace {

constexpr const char* kEncoderName = "libx264";

void Check(int code, const std::string& what) {
  if (code < 0) throw VideoError(what + ": " + AvErrorText(code));
}

}  // namespace

bool HasH264Encoder() {
  return avcodec_find_encoder_by_name(kEncoderName) != nullptr;
}

H264Stream::H264Stream(AVFormatContext& format, const VideoSettings& settings, PacketSink sink)
    : sink_(std::move(sink)), width_(settings.width), height_(settings.height) {
  const AVCodec* codec = avcodec_find_encoder_by_name(kEncoderName);
  if (!codec) throw VideoError("this libavcodec has no H.264 encoder (libx264)");
  stream_ = avformat_new_stream(&format, nullptr);
  codec_.reset(avcodec_alloc_context3(codec));
  frame_.reset(av_frame_alloc());
  packet_.reset(av_packet_alloc());
  if (!stream_ || !codec_ || !frame_ || !packet_) throw VideoError("out of memory for the video encoder");

  codec_->width = width_;
  codec_->height = height_;
  // One tick is one frame, so timestamps are plain frame numbers.
  codec_->time_base = AVRational{1, settings.fps};
  codec_->framerate = AVRational{settings.fps, 1};
  codec_->pix_fmt = AV_PIX_FMT_YUV420P;
  codec_->gop_size = settings.fps * 2;  // a key frame every two seconds keeps seeking quick
  codec_->thread_count = settings.threads;
  codec_->color_range = AVCOL_RANGE_MPEG;
  codec_->colorspace = AVCOL_SPC_BT709;
  codec_->color_primaries = AVCOL_PRI_BT709;
  codec_->color_trc = AVCOL_TRC_BT709;
  // Puts the parameter sets in the container's header instead of in the packets; it has to be set
  // before the encoder opens.
  if (format.oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  AVDictionary* options = nullptr;
  av_dict_set(&options, "preset", settings.preset.c_str(), 0);
  av_dict_set(&options, "crf", std::to_string(settings.crf).c_str(), 0);
  int opened = avcodec_open2(codec_.get(), codec, &options);
  // avcodec_open2 leaves entries it didn't use in the dictionary, so it is freed before Check can
  // throw.
  av_dict_free(&options);
  Check(opened,
        "cannot start the H.264 encoder at " + std::to_string(width_) + "x" + std::to_string(height_));
  Check(avcodec_parameters_from_context(stream_->codecpar, codec_.get()), "H.264 stream parameters");
  stream_->time_base = codec_->time_base;
  stream_->avg_frame_rate = codec_->framerate;

  // Format and size must be set first, as av_frame_get_buffer works out the planes from them.
  frame_->format = AV_PIX_FMT_YUV420P;
  frame_->width = width_;
  frame_->height = height_;
  Check(av_frame_get_buffer(frame_.get(), 0), "video frame buffer");

  converter_.reset(sws_getContext(width_, height_, AV_PIX_FMT_RGBA, width_, height_, AV_PIX_FMT_YUV420P,
                                  SWS_BICUBIC | SWS_ACCURATE_RND, nullptr, nullptr, nullptr));
  if (!converter_) throw VideoError("cannot convert RGBA to yuv420p at this size");
  // Full-range RGB in, BT.709 limited-range YUV out, as the stream is tagged. Accurate rounding: the
  // fast path darkens every colour by a level or two.
  sws_setColorspaceDetails(converter_.get(), sws_getCoefficients(SWS_CS_DEFAULT), 1,
                           sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
}

void H264Stream::Encode(const uint8_t* rgbaBottomUp) {
  // The encoder may still be reading the previous picture through this same frame. In that case
  // libav gives the frame a new buffer, so the waiting picture isn't overwritten.
  Check(av_frame_make_writable(frame_.get()), "video frame buffer");
  // A negative stride walks the rows from the top, so GL's bottom-up rows need no copy.
  const int stride = width_ * 4;
  // Points at the last row in memory, which is the top of the picture. At 4x3 the stride is 16, so
  // rows are read from bytes 32, 16 and 0.
  const uint8_t* source[1] = {rgbaBottomUp + static_cast<size_t>(height_ - 1) * stride};
  const int sourceStride[1] = {-stride};
  sws_scale(converter_.get(), source, sourceStride, 0, height_, frame_->data, frame_->linesize);
  // Counts pictures submitted, which is also what framesEncoded() returns, even while their
  // packets are still inside the encoder.
  frame_->pts = nextPts_++;
  Send(frame_.get());
}

void H264Stream::Flush() {
  Send(nullptr);
}

// Early pictures may give no packet and later ones several, so this reads until the encoder asks
// for input (EAGAIN) or, after a null frame, has been emptied (EOF).
void H264Stream::Send(AVFrame* frame) {
  Check(avcodec_send_frame(codec_.get(), frame), "H.264 encoding");
  for (;;) {
    int received = avcodec_receive_packet(codec_.get(), packet_.get());
    if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return;
    Check(received, "H.264 encoding");
    packet_->stream_index = stream_->index;
    // The muxer may pick a finer time base when the header is written. At 30 fps with a base of
    // 1/15360, timestamp 1 becomes 512.
    av_packet_rescale_ts(packet_.get(), codec_->time_base, stream_->time_base);
    sink_(*packet_);
    av_packet_unref(packet_.get());
  }
}

}  // namespace backend
