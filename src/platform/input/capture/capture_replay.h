#pragma once
// Plays a capture file (capture_format.h) back into an engine: before each frame, the input changes,
// pauses and screen changes recorded for it. A file cut short (the capturing run was killed) plays up to
// its last whole row.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/capture/capture_start.h"
#include "platform/scene/field_codec.h"

namespace engine {

class Engine;

class CaptureReplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CaptureReplay {
 public:
  // Whether the parsed document is a capture rather than a hand-written timeline.
  static bool IsCapture(const Json& document);
  // Whether the file is a capture (also one cut short, which is not whole JSON).
  static bool IsCaptureFile(const std::string& file);
  // Reads a capture; errors name the file and the place ("run.json: feed[12]: ...").
  static CaptureReplay Load(const std::string& file);
  static CaptureReplay Parse(const Json& document, const std::string& file);

  // Feeds what was recorded before frame `frame` (0 for the first) of `engine`.
  void FeedFrame(Engine& engine, uint64_t frame);
  const CaptureStart& start() const { return start_; }
  // Frames the capture holds.
  uint64_t length() const { return length_; }
  bool recovered() const { return recovered_; }

 private:
  struct Row {
    uint64_t frame = 0;
    int kind = 0;
    std::vector<double> values;
  };
  void Apply(Engine& engine, const Row& row);

  CaptureStart start_;
  std::vector<Row> rows_;
  size_t next_ = 0;
  uint64_t length_ = 0;
  bool recovered_ = false;  // read from a file whose last write was cut off
};

}  // namespace engine
