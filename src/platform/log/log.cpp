/*
 * Sends each log line to stderr, the open log file and the living captures, from one process-wide
 * state behind one mutex. Write holds that mutex for the whole delivery, so its lines from
 * different threads do not mix. A capture registers its address when constructed and removes it
 * when destroyed; its own mutex guards its lines and is taken inside the state's, in that order.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>

#include "platform/core/utf8_text.h"

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  std::ofstream file;
  LogLevel consoleLevel = LogLevel::Info;
  std::vector<LogCapture*> captures;
};

LogState& State() {
  // Created on the first call, so a line written during static initialisation finds it ready.
  static LogState state;
  return state;
}

}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view raw) {
  // Paths and values quoted in a line may hold any bytes; the terminal and the file get valid UTF-8.
  const std::string escaped = Utf8Text::Escaped(raw);
  const std::string_view text = escaped;
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  if (level >= state.consoleLevel) {
    std::cerr << '[' << LevelName(level) << "] " << text << '\n';
  }
  if (state.file.is_open()) {
    state.file << '[' << LevelName(level) << "] " << text << '\n';
    // Flushed per line so that lines already written are not lost in the stream's buffer if the
    // program crashes.
    state.file.flush();
  }
  for (LogCapture* capture : state.captures) capture->Add(level, text);
}

void Log::SetFile(const std::string& path) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // Closed first because open() fails on a stream that is already open. If the new path cannot be
  // opened, Write skips the file.
  if (state.file.is_open()) state.file.close();
  if (!path.empty()) state.file.open(path, std::ios::app);
}

void Log::SetConsoleLevel(LogLevel level) {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.consoleLevel = level;
}

LogCapture::LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  state.captures.push_back(this);
}

LogCapture::~LogCapture() {
  LogState& state = State();
  std::lock_guard lock(state.mutex);
  // The lock waits for a Write on another thread to finish, so no line is added to a capture that
  // is gone.
  std::erase(state.captures, this);
}

void LogCapture::Add(LogLevel level, std::string_view text) {
  std::lock_guard lock(mutex_);
  lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> texts;
  for (const LogLine& line : lines_)
    if (line.level == level) texts.push_back(line.text);
  return texts;
}

bool LogCapture::Contains(std::string_view fragment) const {
  // Takes no lock itself: Count does, and mutex_ is not recursive.
  return Count(fragment) > 0;
}

// Counts lines, not occurrences: `a` counts once in `a a`, and an empty fragment matches every
// line.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine
