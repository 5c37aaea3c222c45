#pragma once
// Writes a recording as an MP4 file: H.264 picture and AAC stereo sound, the index at the front
// (+faststart) so that browsers start playing before the whole file has arrived.
//
// The file is written under a temporary name beside the target ("out.mp4.partial") and renamed to
// the target only by Finish(), so a run that fails half way never leaves a broken "out.mp4"; the
// temporary file is removed when the writer goes away unfinished.
//
//   backend::Mp4Writer writer("out.mp4", settings);   // throws VideoError: no encoder, unwritable
//   for (...) { writer.AddVideoFrame(rgba); writer.AddAudio(samples, settings.samplesPerFrame()); }
//   writer.Finish();                                    // throws VideoError: e.g. a full disk
#include <cstdint>
#include <memory>
#include <string>

#include "backend/video/av_owners.h"
#include "backend/video/video_output.h"
#include "backend/video/video_settings.h"

struct AVFormatContext;
struct AVPacket;

namespace backend {

class H264Stream;
class AacStream;

class Mp4Writer final : public VideoOutput {
 public:
  Mp4Writer(const std::string& path, const VideoSettings& settings);
  ~Mp4Writer() override;
  Mp4Writer(const Mp4Writer&) = delete;
  Mp4Writer& operator=(const Mp4Writer&) = delete;

  // One picture: width × height RGBA, bottom row first.
  void AddVideoFrame(const uint8_t* rgbaBottomUp) override;
  // Interleaved stereo samples at the settings' rate.
  void AddAudio(const float* interleaved, int frames) override;
  // Drains the encoders, writes the index and renames the file to its target.
  void Finish() override;

  const std::string& path() const override { return path_; }
  const std::string& temporaryPath() const { return temporaryPath_; }
  const VideoSettings& settings() const override { return settings_; }
  int64_t videoFrames() const override;

 private:
  // The file under its temporary name: removed when this goes, unless the recording was finished.
  class PartialFile {
   public:
    explicit PartialFile(std::string path) : path_(std::move(path)) {}
    ~PartialFile();
    PartialFile(const PartialFile&) = delete;
    PartialFile& operator=(const PartialFile&) = delete;
    void Keep() { kept_ = true; }

   private:
    std::string path_;
    bool kept_ = false;
  };

  void WritePacket(AVPacket& packet);

  std::string path_;
  std::string temporaryPath_;
  VideoSettings settings_;
  // Declared in this order so that they go in the reverse one: the encoders, then the format context (which
  // closes the file), then the unfinished file itself, also when the constructor throws half-way.
  PartialFile partial_;
  FormatContextPtr format_;
  std::unique_ptr<H264Stream> video_;
  std::unique_ptr<AacStream> audio_;
};

// Why a recording at `settings` cannot be made here (a missing encoder), or "".
std::string MissingEncoders();

}  // namespace backend
