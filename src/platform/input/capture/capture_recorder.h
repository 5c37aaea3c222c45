#pragma once
// Records a running game as a capture file (capture_format.h): every input change fed to the engine, the
// application's pauses and the screen's size, by frame, flushed to the file at least every half second.
//
//   CaptureRecorder recorder(engine, "play.json", start);   // throws CaptureError naming the file
//   each frame: recorder.BeforeFrame(); engine.Frame(step); recorder.AfterFrame();
//   recorder.Close();
#include <array>
#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "platform/input/capture/capture_start.h"
#include "platform/input/input.h"

namespace engine {

class Engine;

class CaptureError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class CaptureRecorder {
 public:
  CaptureRecorder(Engine& engine, const std::string& file, const CaptureStart& start);
  ~CaptureRecorder();
  CaptureRecorder(const CaptureRecorder&) = delete;
  CaptureRecorder& operator=(const CaptureRecorder&) = delete;

  // Before each frame: notes a changed screen.
  void BeforeFrame();
  // After each frame: counts it, and flushes when the last flush is half a second old.
  void AfterFrame();
  // Writes what was recorded; false (with the reason logged once) when the file cannot be written.
  bool Flush();
  // Flushes and closes the file; the recorder records nothing more.
  bool Close();
  // The application went to the background or came back (the engine's pause tap calls it).
  void RecordPause(bool paused);

  uint64_t frames() const { return frames_; }
  const std::string& file() const { return file_; }

 private:
  void Record(const InputFeed& feed);
  void AppendRow(int kind, std::initializer_list<double> values);

  Engine& engine_;
  std::string file_;
  int fd_ = -1;
  long long rowsEnd_ = 0;  // where the rows written so far end in the file
  uint64_t rows_ = 0;
  std::string pending_;  // rows not yet written
  uint64_t frames_ = 0;  // frames run so far: the next row belongs to this frame
  uint64_t lastRowFrame_ = 0;
  uint64_t rowFrameBefore_ = 0;   // lastRowFrame_ before the last row
  bool positionPending_ = false;  // the last row, still in pending_, is a pointer position of this frame
  size_t lastRowStart_ = 0;
  std::array<int, 3> buttons_{-1, -1, -1};  // each mouse button as the rows left it (-1: not yet known)
  bool touched_ = false;
  int screenWidth_ = 0, screenHeight_ = 0;
  Rect safeArea_;
  std::chrono::steady_clock::time_point lastFlush_;
  bool failed_ = false;
};

}  // namespace engine
