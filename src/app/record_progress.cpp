/*
 * Shows recording progress as one terminal line that is redrawn in place, and prints nothing when
 * the stream is not a terminal. Update limits how often Draw runs, speed measures from
 * construction, and Done wipes the line.
 */
#include "app/record_progress.h"

#include <unistd.h>

#include <algorithm>
#include <string>

namespace app {
namespace {

constexpr int kBarWidth = 30;
constexpr auto kRedrawInterval = std::chrono::milliseconds(250);

// Rounds to the nearest second: 89.6 becomes 90 and prints as "1:30".
std::string MinutesAndSeconds(double seconds) {
  int whole = static_cast<int>(seconds + 0.5);
  char text[32];
  std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
  return text;
}

}  // namespace

// At least one frame in total keeps Draw from dividing by zero.
RecordProgress::RecordProgress(int totalFrames, int fps, std::FILE* stream)
    : totalFrames_(std::max(1, totalFrames)),
      fps_(fps),
      stream_(stream),
      enabled_(isatty(fileno(stream)) != 0),
      start_(Clock::now()),
      lastDraw_(start_) {}

double RecordProgress::speed(int framesDone) const {
  double elapsed = std::chrono::duration<double>(Clock::now() - start_).count();
  return elapsed > 0 ? framesDone / static_cast<double>(fps_) / elapsed : 0.0;
}

void RecordProgress::Update(int framesDone) {
  if (!enabled_) return;
  Clock::time_point now = Clock::now();
  // The first and the last frame are drawn whatever the interval.
  if (framesDone < totalFrames_ && drawn_ && now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  Draw(framesDone);
}

void RecordProgress::Draw(int framesDone) {
  // 120 of 240 frames fill 15 of 30 places; the wider type keeps the product from overflowing.
  int filled = static_cast<int>(static_cast<long long>(framesDone) * kBarWidth / totalFrames_);
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(kBarWidth, '.');
  double rate = speed(framesDone);
  double left = rate > 0 ? (totalFrames_ - framesDone) / static_cast<double>(fps_) / rate : 0.0;
  std::fprintf(stream_, "\r\033[Krecording [%s] %d/%d frames  %.2fx real time  %s left", bar.c_str(),
               framesDone, totalFrames_, rate, rate > 0 ? MinutesAndSeconds(left).c_str() : "?");
  std::fflush(stream_);
  drawn_ = true;
}

void RecordProgress::Done() {
  if (!enabled_ || !drawn_) return;
  std::fprintf(stream_, "\r\033[K");
  std::fflush(stream_);
}

}  // namespace app
