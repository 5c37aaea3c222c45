/*
 * Streams timed spans to a JSON file through one global trace object. Opening writes the head of
 * the document and sets the time origin, spans append events as they end, and closing writes the
 * tail that makes the JSON complete. Events therefore stand in order of ending, not of starting.
 */
#include "platform/trace/trace.h"

#include <atomic>
#include <cerrno>
#include <cstring>

namespace engine {

Trace* Trace::active_ = nullptr;

namespace {

// Small numbers for the threads, in the order they first trace (the game's thread is 1).
int ThreadNumber() {
  static std::atomic<int> next{1};
  // Runs once per thread, so a thread keeps its number even when another trace is opened later.
  thread_local int number = next.fetch_add(1);
  return number;
}

void WriteEscaped(std::FILE* file, std::string_view text) {
  for (char c : text) {
    if (c == '"' || c == '\\') {
      std::fputc('\\', file);
      std::fputc(c, file);
    } else if (static_cast<unsigned char>(c) < 0x20) {
      std::fprintf(file, "\\u%04x", static_cast<unsigned>(c));
    } else {
      std::fputc(c, file);
    }
  }
}

}  // namespace

bool Trace::Open(const std::string& path, std::string& error) {
  Close();
  std::FILE* file = std::fopen(path.c_str(), "w");
  if (!file) {
    error = "cannot write the trace " + path + ": " + std::strerror(errno);
    return false;
  }
  std::fputs("{\"displayTimeUnit\":\"ms\",\"traceEvents\":[\n", file);
  ThreadNumber();  // the opening (game) thread is track 1
  active_ = new Trace(file, Clock::now());
  return true;
}

void Trace::Close() {
  if (!active_) return;
  std::fputs("\n]}\n", active_->file_);
  std::fclose(active_->file_);
  delete active_;
  active_ = nullptr;
}

void Trace::Write(std::string_view name, const char* category, Clock::time_point start,
                  Clock::time_point end) {
  using std::chrono::duration;
  // A span from 1.5 ms to 2 ms after the origin gives ts 1500.000 and dur 500.000.
  double ts = duration<double, std::micro>(start - origin_).count();
  double dur = duration<double, std::micro>(end - start).count();
  int thread = ThreadNumber();
  std::lock_guard lock(mutex_);
  // The comma goes before every event but the first, since JSON allows none after the last; the
  // lock keeps events from interleaving.
  if (!first_) std::fputs(",\n", file_);
  first_ = false;
  std::fputs("{\"name\":\"", file_);
  WriteEscaped(file_, name);
  std::fprintf(file_, "\",\"cat\":\"%s\",\"ph\":\"X\",\"ts\":%.3f,\"dur\":%.3f,\"pid\":1,\"tid\":%d}",
               category, ts, dur, thread);
}

}  // namespace engine
