/*
 * Joins the two encoder streams and the libavformat muxer into one recording. Pictures and sound
 * go to their own stream, and both streams return packets through the same sink to WritePacket,
 * which writes them to the temporary file. The order is fixed: streams are added before the
 * header, encoders are flushed before the trailer, and the file is closed before it is renamed.
 * Failures surface as VideoError.
 */
#include "backend/video/mp4_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
}

#include "backend/video/aac_stream.h"
#include "backend/video/h264_stream.h"
#include "backend/video/video_error.h"

namespace backend {

std::string MissingEncoders() {
  std::string missing;
  if (!HasH264Encoder()) missing = "the H.264 encoder libx264";
  // With both missing, this gives "the H.264 encoder libx264 and the AAC encoder".
  if (!HasAacEncoder()) missing += std::string(missing.empty() ? "" : " and ") + "the AAC encoder";
  if (missing.empty()) return "";
  return "this libavcodec lacks " + missing +
         " (install libavcodec with libx264, e.g. Debian's libavcodec59)";
}

Mp4Writer::Mp4Writer(const std::string& path, const VideoSettings& settings)
    : path_(path), temporaryPath_(path + ".partial"), settings_(settings), partial_(temporaryPath_) {
  if (std::string missing = MissingEncoders(); !missing.empty()) throw VideoError(missing);
  // libav's own chatter (encoder statistics) stays off the console; its errors reach us as codes.
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* format = nullptr;
  const int allocated = avformat_alloc_output_context2(&format, nullptr, "mp4", temporaryPath_.c_str());
  format_.reset(format);
  if (allocated < 0 || !format_) throw VideoError("this libavformat cannot write MP4");
  // Captures this, which stays valid because the writer cannot be copied and owns both streams.
  auto sink = [this](AVPacket& packet) { WritePacket(packet); };
  // Both streams must exist before avformat_write_header, which describes them in the file.
  video_ = std::make_unique<H264Stream>(*format_, settings_, sink);
  audio_ = std::make_unique<AacStream>(*format_, settings_, sink);

  int opened = avio_open(&format_->pb, temporaryPath_.c_str(), AVIO_FLAG_WRITE);
  if (opened < 0) throw VideoError("cannot write " + temporaryPath_ + ": " + AvErrorText(opened));
  AVDictionary* options = nullptr;
  av_dict_set(&options, "movflags", "+faststart", 0);
  int header = avformat_write_header(format_.get(), &options);
  av_dict_free(&options);
  if (header < 0) throw VideoError("cannot write " + temporaryPath_ + ": " + AvErrorText(header));
}

Mp4Writer::~Mp4Writer() = default;

Mp4Writer::PartialFile::~PartialFile() {
  if (kept_) return;
  // The error_code overload keeps the destructor from throwing when the file is absent or cannot
  // be removed.
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

int64_t Mp4Writer::videoFrames() const {
  return video_->framesEncoded();
}

void Mp4Writer::AddVideoFrame(const uint8_t* rgbaBottomUp) {
  video_->Encode(rgbaBottomUp);
}

void Mp4Writer::AddAudio(const float* interleaved, int frames) {
  audio_->Add(interleaved, frames);
}

void Mp4Writer::WritePacket(AVPacket& packet) {
  // Packets may be held back by the muxer until it can order sound and picture by time, so an
  // error here can concern an earlier packet.
  int written = av_interleaved_write_frame(format_.get(), &packet);
  if (written < 0) throw VideoError("cannot write " + temporaryPath_ + ": " + AvErrorText(written));
}

void Mp4Writer::Finish() {
  // Delayed packets must reach the muxer before the trailer, which completes the index.
  video_->Flush();
  audio_->Flush();
  int trailer = av_write_trailer(format_.get());
  if (trailer < 0) throw VideoError("cannot finish " + temporaryPath_ + ": " + AvErrorText(trailer));
  // Buffered bytes reach the disk (or fail to, on a full one) here.
  int flushed = format_->pb->error;
  // Also sets pb to null, so the format context's owner won't close it again.
  int closed = avio_closep(&format_->pb);
  if (flushed < 0 || closed < 0)
    throw VideoError("cannot write " + temporaryPath_ + ": " + AvErrorText(flushed < 0 ? flushed : closed));
  std::error_code error;
  std::filesystem::rename(temporaryPath_, path_, error);
  if (error) throw VideoError("cannot rename " + temporaryPath_ + " to " + path_ + ": " + error.message());
  // Reached only after the rename; any earlier throw leaves the temporary file marked for removal.
  partial_.Keep();
}

}  // namespace backend
