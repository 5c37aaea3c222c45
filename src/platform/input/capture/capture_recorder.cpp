#include "platform/input/capture/capture_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/input/capture/capture_format.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/ui/screen.h"

namespace engine {
namespace {

constexpr auto kFlushInterval = std::chrono::milliseconds(500);

// Hands the application's pauses to the recorder of its engine.
class CapturePauseTap : public EngineSystem {
 public:
  void OnApplicationPause(bool paused) override {
    if (recorder) recorder->RecordPause(paused);
  }
  CaptureRecorder* recorder = nullptr;
};

// Whole numbers as such, others with the fewest digits that read back as the same float (every value fed
// to the input is a float).
void AppendNumber(std::string& out, double value) {
  char text[32];
  if (value == std::floor(value) && std::abs(value) < 1e15) {
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
  } else {
    for (int digits = 6; digits <= 9; ++digits) {
      std::snprintf(text, sizeof text, "%.*g", digits, value);
      if (std::strtof(text, nullptr) == static_cast<float>(value)) break;
    }
  }
  out += text;
}

bool WriteAt(int fd, const std::string& text, long long offset) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t wrote =
        ::pwrite(fd, text.data() + done, text.size() - done, offset + static_cast<long long>(done));
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<size_t>(wrote);
  }
  return true;
}

}  // namespace

CaptureRecorder::CaptureRecorder(Engine& engine, const std::string& file, const CaptureStart& start)
    : engine_(engine), file_(file), lastFlush_(std::chrono::steady_clock::now()) {
  fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) throw CaptureError(file + ": cannot write the capture: " + std::strerror(errno));
  const std::string head = "{\"capture\": " + start.ToJson().dump() + ",\n \"events\": [],\n \"feed\": [";
  if (!WriteAt(fd_, head, 0)) {
    ::close(fd_);
    throw CaptureError(file + ": cannot write the capture: " + std::strerror(errno));
  }
  rowsEnd_ = static_cast<long long>(head.size());
  screenWidth_ = start.screenWidth;
  screenHeight_ = start.screenHeight;
  safeArea_ = start.safeArea;
  Engine::CurrentScope current(engine_);
  Input::SetFeedListener([this](const InputFeed& feed) { Record(feed); });
  engine_.System<CapturePauseTap>().recorder = this;
  Flush();
}

CaptureRecorder::~CaptureRecorder() {
  Close();
}

void CaptureRecorder::AppendRow(int kind, std::initializer_list<double> values) {
  positionPending_ = false;
  lastRowStart_ = pending_.size();
  if (rows_ > 0) pending_ += ',';
  pending_ += '[';
  AppendNumber(pending_, static_cast<double>(frames_ - lastRowFrame_));
  pending_ += ',';
  AppendNumber(pending_, kind);
  for (double value : values) {
    pending_ += ',';
    AppendNumber(pending_, value);
  }
  pending_ += ']';
  rowFrameBefore_ = lastRowFrame_;
  lastRowFrame_ = frames_;
  ++rows_;
}

void CaptureRecorder::Record(const InputFeed& feed) {
  using Kind = InputFeed::Kind;
  switch (feed.kind) {
    case Kind::Position: {
      // Only the last position fed before a frame is seen by it; earlier ones of the same frame go.
      if (positionPending_) {
        pending_.resize(lastRowStart_);
        lastRowFrame_ = rowFrameBefore_;
        --rows_;
      }
      AppendRow(capture::kPosition, {feed.position.x, feed.position.y});
      positionPending_ = true;
      break;
    }
    case Kind::Button:
      // A button fed as it already is changes nothing (scripted input holds it frame after frame). Touches
      // move the first button too, so after one every button row is kept.
      if (!touched_ && feed.code >= 0 && feed.code < 3) {
        if (buttons_[feed.code] == int(feed.down)) break;
        buttons_[feed.code] = int(feed.down);
      }
      AppendRow(capture::kButton, {double(feed.code), feed.down ? 1.0 : 0.0});
      break;
    case Kind::Key:
      AppendRow(capture::kKey, {double(feed.code), feed.down ? 1.0 : 0.0});
      break;
    case Kind::Touch:
      touched_ = true;
      AppendRow(capture::kTouch,
                {double(feed.code), double(static_cast<int>(feed.phase)), feed.position.x, feed.position.y});
      break;
    case Kind::ReleaseAll:
      buttons_ = {0, 0, 0};
      AppendRow(capture::kReleaseAll, {});
      break;
  }
}

void CaptureRecorder::RecordPause(bool paused) {
  if (fd_ < 0) return;
  AppendRow(capture::kPause, {paused ? 1.0 : 0.0});
  // Going to the background may be the last the run does: what was played is written now.
  if (paused) Flush();
}

void CaptureRecorder::BeforeFrame() {
  if (fd_ < 0) return;
  const Rect area = Screen::safeArea();
  if (Screen::width() == screenWidth_ && Screen::height() == screenHeight_ && area.x == safeArea_.x &&
      area.y == safeArea_.y && area.width == safeArea_.width && area.height == safeArea_.height)
    return;
  screenWidth_ = Screen::width();
  screenHeight_ = Screen::height();
  safeArea_ = area;
  AppendRow(capture::kScreen,
            {double(screenWidth_), double(screenHeight_), area.x, area.y, area.width, area.height});
}

void CaptureRecorder::AfterFrame() {
  if (fd_ < 0) return;
  ++frames_;
  positionPending_ = false;
  if (std::chrono::steady_clock::now() - lastFlush_ >= kFlushInterval) Flush();
}

bool CaptureRecorder::Flush() {
  if (fd_ < 0) return !failed_;
  lastFlush_ = std::chrono::steady_clock::now();
  // A mark row closes each flush, so that a file whose last write was torn still tells how far it got.
  if (frames_ > lastRowFrame_ || rows_ == 0) AppendRow(capture::kMark, {});
  positionPending_ = false;
  const std::string tail = "],\n \"length\": " + std::to_string(frames_) + "}\n";
  if (!WriteAt(fd_, pending_ + tail, rowsEnd_)) {
    if (!failed_) Log::Error(file_ + ": cannot write the capture: " + std::strerror(errno));
    failed_ = true;
    return false;
  }
  rowsEnd_ += static_cast<long long>(pending_.size());
  pending_.clear();
  return true;
}

bool CaptureRecorder::Close() {
  if (fd_ < 0) return !failed_;
  bool ok = Flush();
  {
    Engine::CurrentScope current(engine_);
    Input::SetFeedListener(nullptr);
  }
  engine_.System<CapturePauseTap>().recorder = nullptr;
  if (::close(fd_) != 0) ok = false;
  fd_ = -1;
  return ok && !failed_;
}

}  // namespace engine
