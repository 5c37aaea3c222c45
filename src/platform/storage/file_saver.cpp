/*
 * Chooses the saver in use and implements the immediate one. Default returns the installed pointer
 * or falls back to a static saver, whose unwritten_ list holds one entry for each path whose last
 * write failed; Submit and Flush both go through Write, which keeps that list current.
 */
#include "platform/storage/file_saver.h"

#include <algorithm>
#include <atomic>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"

namespace engine {
namespace {

ImmediateFileSaver& ImmediateSaver() {
  static ImmediateFileSaver saver;
  return saver;
}

std::atomic<FileSaver*>& Installed() {
  static std::atomic<FileSaver*> saver{nullptr};
  return saver;
}

}  // namespace

FileSaver& FileSaver::Default() {
  FileSaver* saver = Installed().load();
  return saver ? *saver : ImmediateSaver();
}

void FileSaver::SetDefault(FileSaver* saver) { Installed() = saver; }

void FileSaver::ResetDefault() {
  Installed() = nullptr;
  // Forgetting stops a later Flush from writing old failed texts.
  ImmediateSaver().Forget();
}

bool ImmediateFileSaver::Write(const std::string& path, const std::string& text) {
  auto known = std::find_if(unwritten_.begin(), unwritten_.end(), [&](const auto& u) { return u.path == path; });
  std::string reason;
  if (FileIO::TryWriteAllText(path, text, &reason)) {
    if (known != unwritten_.end()) {
      Log::Info("saved " + path + " again");
      unwritten_.erase(known);
    }
    return true;
  }
  if (known == unwritten_.end()) {
    Log::Error(reason);  // once per failing streak: a full disk would otherwise fill the log
    unwritten_.push_back({path, text, reason});
  } else {
    // Only the newest text is kept for the retry.
    known->text = text;
    known->reason = reason;
  }
  return false;
}

bool ImmediateFileSaver::Submit(const std::string& path, std::string text) { return Write(path, text); }

bool ImmediateFileSaver::Flush() {
  // Works on a copy because Write erases entries that succeed, which would invalidate the loop's
  // iterators. One failure does not stop the remaining files from being tried.
  std::vector<Unwritten> pending = unwritten_;
  for (const Unwritten& file : pending) Write(file.path, file.text);
  return unwritten_.empty();
}

std::vector<SaveFailure> ImmediateFileSaver::Failures() const {
  std::vector<SaveFailure> failures;
  for (const Unwritten& file : unwritten_) failures.push_back({file.path, file.reason});
  return failures;
}

}  // namespace engine
