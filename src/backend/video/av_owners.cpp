/*
 * Deleters behind the unique_ptr aliases, each calling the matching libav free function.
 * unique_ptr doesn't call them for null, so they need no check of their own.
 */
#include "backend/video/av_owners.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace backend {

void FormatContextFree::operator()(AVFormatContext* format) const {
  // The I/O context is null until the file is opened and after an explicit close. It must be
  // closed first, as freeing the format context doesn't do it.
  if (format->pb && !(format->oformat->flags & AVFMT_NOFILE)) avio_closep(&format->pb);
  avformat_free_context(format);
}

void CodecContextFree::operator()(AVCodecContext* codec) const {
  avcodec_free_context(&codec);
}

void FrameFree::operator()(AVFrame* frame) const {
  av_frame_free(&frame);
}

void PacketFree::operator()(AVPacket* packet) const {
  av_packet_free(&packet);
}

void ScalerFree::operator()(SwsContext* scaler) const {
  sws_freeContext(scaler);
}

void ResamplerFree::operator()(SwrContext* resampler) const {
  swr_free(&resampler);
}

void AudioFifoFree::operator()(AVAudioFifo* fifo) const {
  av_audio_fifo_free(fifo);
}

}  // namespace backend
