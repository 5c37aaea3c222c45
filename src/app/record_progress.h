#pragma once
// The recorder's progress line on stderr: frames done, encode speed as a multiple of real time, and
// the time left. Drawn only when stderr is a terminal, at most a few times a second.
#include <chrono>
#include <cstdio>

namespace app {

class RecordProgress {
 public:
  RecordProgress(int totalFrames, int fps, std::FILE* stream = stderr);
  // After each recorded frame.
  void Update(int framesDone);
  // Clears the line.
  void Done();
  // Seconds of video made per second of real time so far.
  double speed(int framesDone) const;

 private:
  using Clock = std::chrono::steady_clock;
  void Draw(int framesDone);

  const int totalFrames_;
  const int fps_;
  std::FILE* stream_;
  const bool enabled_;
  const Clock::time_point start_;
  Clock::time_point lastDraw_;
  bool drawn_ = false;
};

}  // namespace app
