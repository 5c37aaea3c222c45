/*
 * Gathers hand-overs into numbered units, and holds the saver that writes them in the calling
 * thread. Submit and SubmitKeys each wrap one target in a batch for Hand, which stages it while a
 * SaveUnit is open and otherwise passes it to the saver's Commit. When the outermost unit closes,
 * the staged batch goes through Hand again as one.
 */
#include "platform/storage/file_saver.h"

#include <atomic>

#include "platform/log/log.h"
#include "platform/storage/save_journal.h"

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

void FileSaver::SetDefault(FileSaver* saver) {
  Installed() = saver;
}

void FileSaver::ResetDefault() {
  Installed() = nullptr;
  ImmediateSaver().Forget();
}

bool FileSaver::Hand(SaveBatch batch) {
  if (openUnits_ > 0) {
    bool failing = false;
    for (const std::string& target : batch.Targets()) failing = failing || Failing(target);
    // Staged changes get no number and are not shown to the observer until the whole unit is
    // handed over.
    staged_.Merge(batch);
    return !failing;
  }
  const std::uint64_t unit = ++units_;
  if (observer_) observer_(unit, &batch);
  return Commit(std::move(batch), unit);
}

bool FileSaver::Submit(const std::string& path, std::string text) {
  SaveBatch batch;
  batch.files[path] = std::move(text);
  return Hand(std::move(batch));
}

bool FileSaver::SubmitKeys(const std::string& storePath, KeyChanges changes) {
  SaveBatch batch;
  batch.stores[storePath] = std::move(changes);
  return Hand(std::move(batch));
}

bool FileSaver::Close() {
  // With two nested units the inner end takes the count from 2 to 1 and hands nothing over. The
  // outer end reaches 0 before calling Hand, which therefore commits instead of staging again.
  if (--openUnits_ > 0 || staged_.empty()) return true;
  SaveBatch unit = std::move(staged_);
  staged_ = SaveBatch();
  return Hand(std::move(unit));
}

// The reference is kept so that the same saver is opened and closed, even if another default is
// installed in between.
SaveUnit::SaveUnit() : saver_(FileSaver::Default()) {
  saver_.Open();
}

SaveUnit::~SaveUnit() {
  saver_.Close();
}

// A failed landing keeps the whole of unwritten_ for the next Commit or Flush; it is emptied only
// when everything landed.
bool ImmediateFileSaver::Write() {
  std::map<std::string, std::string> failures;
  const bool ok = SaveJournal::Land(unwritten_, failures);
  for (const auto& [target, reason] : failures)
    if (!failures_.count(target))
      Log::Error(reason);  // once per failing streak: a full disk would fill the log
  for (const auto& [target, reason] : failures_)
    if (!failures.count(target)) Log::Info("saved " + target + " again");
  failures_ = std::move(failures);
  if (!ok) return false;
  unwritten_ = SaveBatch();
  Landed(unwrittenUnit_);
  return true;
}

bool ImmediateFileSaver::Commit(SaveBatch batch, std::uint64_t unit) {
  unwritten_.Merge(batch);
  // The newest number stands for the merged batch: if unit 3 failed and lands together with 4,
  // only 4 is reported.
  unwrittenUnit_ = unit;
  return Write();
}

bool ImmediateFileSaver::Flush() {
  return unwritten_.empty() || Write();
}

std::vector<SaveFailure> ImmediateFileSaver::Failures() const {
  std::vector<SaveFailure> failures;
  for (const auto& [target, reason] : failures_) failures.push_back({target, reason});
  return failures;
}

// Drops unwritten changes without trying them again, so nothing handed over earlier can land after
// a reset.
void ImmediateFileSaver::Forget() {
  unwritten_ = SaveBatch();
  failures_.clear();
}

}  // namespace engine
