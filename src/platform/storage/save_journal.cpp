/*
 * Makes a unit with several targets land as one by writing it to a journal first, then to each
 * target, and removing the journal last. A journal found by Recover() therefore means that some
 * targets may still be old. Writing them all again does no harm, because the unit holds final
 * texts and values and not steps. A journal that cannot be decoded or completed is kept aside.
 */
#include "platform/storage/save_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"
#include "platform/storage/key_value_database.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/save_recovery.h"
#include "platform/trace/trace.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// A unit holds a few small texts; anything much larger is not one.
constexpr std::size_t kMaxJournalBytes = 64u << 20;

// A bare file name has no parent, so its folder is given as ".".
std::string FolderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? "." : folder;
}

// The journal names targets in its own folder by their file name, so that a moved data folder still
// completes its unit.
std::string Relative(const std::string& path, const std::string& folder) {
  return FolderOf(path) == folder ? fs::path(path).filename().string() : path;
}
// Undoes Relative(): with folder "/d", "a.json" becomes "/d/a.json", while a name with a slash in
// it is kept as it is.
std::string Resolved(const std::string& name, const std::string& folder) {
  return fs::path(name).is_absolute() || name.find('/') != std::string::npos ? name : folder + "/" + name;
}

// One function for both directions, so that files and stores are renamed by the same rule on
// writing and on recovery.
SaveBatch Rebased(const SaveBatch& batch, const std::string& folder, bool toJournal) {
  SaveBatch out;
  for (const auto& [path, text] : batch.files)
    out.files[toJournal ? Relative(path, folder) : Resolved(path, folder)] = text;
  for (const auto& [path, changes] : batch.stores)
    out.stores[toJournal ? Relative(path, folder) : Resolved(path, folder)] = changes;
  return out;
}

void SyncFolder(const std::string& folder) {
  // A removed name is only sure to stay removed once its folder is synced. This is a best effort:
  // a folder that cannot be opened is skipped.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes every target; false when one failed.
bool WriteTargets(const SaveBatch& batch, std::map<std::string, std::string>& failures) {
  // A failure does not end the loops, so `failures` names each target that failed and the others
  // are still written.
  bool ok = true;
  for (const auto& [path, text] : batch.files) {
    std::string reason;
    if (FileIO::TryWriteAllText(path, text, &reason)) continue;
    failures[path] = reason;
    ok = false;
  }
  for (const auto& [path, changes] : batch.stores) {
    std::string reason;
    if (KeyValueDatabase::Shared(path)->Apply(changes, reason)) continue;
    failures[path] = reason;
    ok = false;
  }
  return ok;
}

}  // namespace

std::string SaveJournal::PathFor(const SaveBatch& batch) {
  // Files are listed before stores, so the journal lies beside the first file, or beside the first
  // store when there are no files.
  const std::vector<std::string> targets = batch.Targets();
  return (targets.empty() ? std::string(".") : FolderOf(targets.front())) + "/" + kFileName;
}

bool SaveJournal::Land(const SaveBatch& batch, std::map<std::string, std::string>& failures) {
  // A single target has no other to fall out of step with, so it needs no journal; an empty unit
  // succeeds here too.
  if (batch.targetCount() <= 1) return WriteTargets(batch, failures);
  TraceSpan span("save unit", "save");
  const std::string journal = PathFor(batch);
  std::string reason;
  // Must succeed before the first target changes, or a stop midway would leave nothing to complete
  // the unit from.
  if (!FileIO::TryWriteAllText(journal, Rebased(batch, FolderOf(journal), true).Encode(), &reason)) {
    // Nothing of the unit was written: every target waits for the next try.
    for (const std::string& target : batch.Targets()) failures[target] = reason;
    return false;
  }
  if (!WriteTargets(batch, failures)) return false;  // the journal stays: a stop now still completes the unit
  ::unlink(journal.c_str());
  // Without this a power loss could bring the journal back, and Recover() would write this unit
  // over newer saves.
  SyncFolder(FolderOf(journal));
  return true;
}

bool SaveJournal::Recover(const std::string& folder) {
  const std::string journal = folder + "/" + kFileName;
  SafeFile::Read read = SafeFile::ReadRegular(journal, kMaxJournalBytes);
  // The usual case after a clean end: nothing to complete and nothing to report.
  if (read.missing) return false;
  std::optional<SaveBatch> batch;
  if (read.text) batch = SaveBatch::Decode(*read.text);
  if (!batch) {
    SaveRecovery::KeepAside(journal, read.text ? "not a whole save unit" : read.problem);
    return false;
  }
  std::map<std::string, std::string> failures;
  // Names are resolved against the folder given now, wherever the journal was written.
  if (!WriteTargets(Rebased(*batch, folder, false), failures)) {
    std::string reasons;
    for (const auto& [target, reason] : failures) reasons += (reasons.empty() ? "" : "; ") + reason;
    // Kept aside under another name so that a later start does not replay it over newer saves.
    SaveRecovery::KeepAside(journal,
                            "the save unit a stopped run left could not be completed (" + reasons + ")");
    return false;
  }
  ::unlink(journal.c_str());
  SyncFolder(folder);
  Log::Info("completed the save unit a stopped run left in " + journal);
  return true;
}

}  // namespace engine
