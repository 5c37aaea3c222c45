#pragma once
// A trace of where the time goes, in the Chrome trace-event format (opens in Perfetto and
// chrome://tracing): complete events ("ph": "X") with start and duration in microseconds.
//
// Off unless a file is opened: every span then costs one null check. Spans are written to the file as
// they end, so a long run does not hold them in memory.
//
//   engine::TraceSpan span("physics", "system");
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine {

class Trace {
 public:
  // Starts writing to `path`; false (with `error` set) when the file cannot be opened.
  static bool Open(const std::string& path, std::string& error);
  // Ends the document and closes the file; does nothing when no trace is open. Call it when no span
  // is running (at the end of the run).
  static void Close();
  // The open trace, or null.
  static Trace* active() { return active_; }

  using Clock = std::chrono::steady_clock;
  // One complete event on the calling thread's track; times relative to the trace's start.
  void Write(std::string_view name, const char* category, Clock::time_point start, Clock::time_point end);

 private:
  Trace(std::FILE* file, Clock::time_point origin) : file_(file), origin_(origin) {}
  static Trace* active_;
  std::mutex mutex_;  // spans may end on other threads (the save writer)
  std::FILE* file_;
  Clock::time_point origin_;
  bool first_ = true;
};

// Measures from its creation to its end.
class TraceSpan {
 public:
  explicit TraceSpan(const char* name, const char* category = "engine") : trace_(Trace::active()) {
    if (trace_) Begin(name, category);
  }
  // `name` followed by `detail` (a file name, say); the text is only put together when a trace is open.
  TraceSpan(const char* name, const std::string& detail, const char* category) : trace_(Trace::active()) {
    if (trace_) {
      ownedName_ = std::string(name) + " " + detail;
      Begin(ownedName_.c_str(), category);
    }
  }
  ~TraceSpan() {
    if (trace_) trace_->Write(name_, category_, start_, Trace::Clock::now());
  }
  TraceSpan(const TraceSpan&) = delete;
  TraceSpan& operator=(const TraceSpan&) = delete;

 private:
  void Begin(const char* name, const char* category) {
    name_ = name;
    category_ = category;
    start_ = Trace::Clock::now();
  }
  Trace* trace_;
  const char* name_ = nullptr;
  const char* category_ = nullptr;
  std::string ownedName_;
  Trace::Clock::time_point start_;
};

}  // namespace engine
