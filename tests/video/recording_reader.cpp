#include "video/recording_reader.h"

#include <fstream>
#include <memory>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace video_testing {
namespace {

// Closing accepts a context that is still null, so the destructor also works when opening failed.
struct Demuxer {
  AVFormatContext* format = nullptr;
  ~Demuxer() { avformat_close_input(&format); }
};
struct Decoder {
  AVCodecContext* codec = nullptr;
  ~Decoder() { avcodec_free_context(&codec); }
};
// One frame and one packet are reused for the whole file. Their contents are released after each
// use, the objects themselves here.
struct FrameAndPacket {
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  ~FrameAndPacket() {
    av_frame_free(&frame);
    av_packet_free(&packet);
  }
};

void OpenDecoder(const AVStream& stream, Decoder& decoder, const std::string& path) {
  const AVCodec* codec = avcodec_find_decoder(stream.codecpar->codec_id);
  if (!codec) throw std::runtime_error(path + ": no decoder for stream " + std::to_string(stream.index));
  decoder.codec = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder.codec, stream.codecpar);
  if (avcodec_open2(decoder.codec, codec, nullptr) < 0)
    throw std::runtime_error(path + ": cannot open a decoder");
}

std::vector<unsigned char> ToRgba(const AVFrame& frame) {
  SwsContext* converter = sws_getContext(
      frame.width, frame.height, AVPixelFormat(frame.format), frame.width, frame.height, AV_PIX_FMT_RGBA,
      SWS_BICUBIC | SWS_ACCURATE_RND | SWS_FULL_CHR_H_INT, nullptr, nullptr, nullptr);
  int space = frame.colorspace == AVCOL_SPC_BT709 ? SWS_CS_ITU709 : SWS_CS_DEFAULT;
  sws_setColorspaceDetails(converter, sws_getCoefficients(space), frame.color_range == AVCOL_RANGE_JPEG,
                           sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
  std::vector<unsigned char> rgba(size_t(frame.width) * frame.height * 4);
  uint8_t* out[1] = {rgba.data()};
  int outStride[1] = {frame.width * 4};
  sws_scale(converter, frame.data, frame.linesize, 0, frame.height, out, outStride);
  sws_freeContext(converter);
  return rgba;
}

// Takes frames until the decoder has none ready. One packet may yield no frame or several, so
// callers run this after each packet they send.
void TakeFrames(AVCodecContext& codec, AVFrame& frame, DecodedRecording& result) {
  while (avcodec_receive_frame(&codec, &frame) == 0) {
    if (codec.codec_type == AVMEDIA_TYPE_VIDEO) {
      // The count is tested before it goes up, so only the first picture is converted; the others
      // are just counted.
      if (result.videoFrames++ == 0) result.firstFrameRgba = ToRgba(frame);
    } else {
      int channels = frame.ch_layout.nb_channels;
      for (int i = 0; i < frame.nb_samples; ++i) {
        float sum = 0;
        // Reads the samples as planar floats, the AAC decoder's format, with one plane per
        // channel. Left 0.4 and right 0.2 give a mono sample of 0.3.
        for (int c = 0; c < channels; ++c) sum += reinterpret_cast<const float*>(frame.extended_data[c])[i];
        result.mono.push_back(sum / channels);
      }
    }
    av_frame_unref(&frame);
  }
}

// Walks the file's top-level boxes (32-bit size, four-letter type).
bool IndexAtFront(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  for (;;) {
    unsigned char header[8];
    if (!file.read(reinterpret_cast<char*>(header), 8)) return false;
    std::string type(reinterpret_cast<const char*>(header + 4), 4);
    if (type == "moov") return true;
    if (type == "mdat") return false;
    uint64_t size =
        (uint64_t(header[0]) << 24) | (uint64_t(header[1]) << 16) | (uint64_t(header[2]) << 8) | header[3];
    if (size < 8) return false;
    file.seekg(std::streamoff(size - 8), std::ios::cur);
  }
}

}  // namespace

DecodedRecording ReadRecording(const std::string& path) {
  DecodedRecording result;
  Demuxer demuxer;
  if (avformat_open_input(&demuxer.format, path.c_str(), nullptr, nullptr) < 0)
    throw std::runtime_error(path + ": cannot open");
  if (avformat_find_stream_info(demuxer.format, nullptr) < 0)
    throw std::runtime_error(path + ": no stream info");
  int videoIndex = av_find_best_stream(demuxer.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  int audioIndex = av_find_best_stream(demuxer.format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (videoIndex < 0 || audioIndex < 0)
    throw std::runtime_error(path + ": wants a video and an audio stream");
  const AVStream& video = *demuxer.format->streams[videoIndex];
  const AVStream& audio = *demuxer.format->streams[audioIndex];
  result.videoCodec = avcodec_get_name(video.codecpar->codec_id);
  const char* pixelFormat = av_get_pix_fmt_name(AVPixelFormat(video.codecpar->format));
  result.pixelFormat = pixelFormat ? pixelFormat : "?";
  result.width = video.codecpar->width;
  result.height = video.codecpar->height;
  result.frameRate = av_q2d(video.avg_frame_rate);
  result.audioCodec = avcodec_get_name(audio.codecpar->codec_id);
  result.sampleRate = audio.codecpar->sample_rate;
  result.channels = audio.codecpar->ch_layout.nb_channels;

  Decoder videoDecoder, audioDecoder;
  OpenDecoder(video, videoDecoder, path);
  OpenDecoder(audio, audioDecoder, path);
  FrameAndPacket buffers;
  while (av_read_frame(demuxer.format, buffers.packet) >= 0) {
    AVCodecContext* codec = buffers.packet->stream_index == videoIndex   ? videoDecoder.codec
                            : buffers.packet->stream_index == audioIndex ? audioDecoder.codec
                                                                         : nullptr;
    if (codec && avcodec_send_packet(codec, buffers.packet) == 0) TakeFrames(*codec, *buffers.frame, result);
    av_packet_unref(buffers.packet);
  }
  for (AVCodecContext* codec : {videoDecoder.codec, audioDecoder.codec}) {
    avcodec_send_packet(codec, nullptr);
    TakeFrames(*codec, *buffers.frame, result);
  }
  result.indexAtFront = IndexAtFront(path);
  return result;
}

}  // namespace video_testing
