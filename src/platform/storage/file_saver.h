#pragma once
// Where saves go. The game hands over the complete new text of a file, or changes to a key-value store
// (a snapshot taken in the frame); the saver writes them, and a newer text of a file replaces one not
// yet written, so the latest state wins. Flush() is the point where everything handed over must be on
// disk: at pause and at every stop.
//
// What one action changes in several stores (a payment: its price and its coins) is handed over inside
// one SaveUnit and lands whole or not at all (SaveJournal). Outside a unit every hand-over is a unit of
// its own.
//
// The default saver writes at once, in the caller's thread (tests, tools). Game runs install a
// BackgroundFileSaver so that no frame waits on the disk.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/storage/save_batch.h"

namespace engine {

struct SaveFailure {
  std::string path;
  std::string reason;  // "cannot write <path>: No space left on device"
};

class FileSaver {
 public:
  virtual ~FileSaver() = default;

  // Hands over the whole new text of `path`. False when saving that file is known to fail (its last
  // write failed); the text is still kept and written again later.
  bool Submit(const std::string& path, std::string text);
  // Hands over changes to the key-value store at `storePath`; false as for Submit.
  bool SubmitKeys(const std::string& storePath, KeyChanges changes);
  // Waits until every unit handed over has been written, trying failed ones once more. True when
  // nothing is left unwritten. A unit still open is not part of it.
  virtual bool Flush() = 0;
  // The files and stores whose latest state has not reached the disk, with the reason of the last failure.
  virtual std::vector<SaveFailure> Failures() const = 0;

  // Called with each unit as it is handed over (its number counts from 1), and with the number of each
  // unit once it landed (on the writer's thread). For the save ledger; empty by default.
  using UnitObserver = std::function<void(std::uint64_t unit, const SaveBatch* handedOver)>;
  void SetUnitObserver(UnitObserver observer) { observer_ = std::move(observer); }

  // The saver in use (the immediate one unless another was installed).
  static FileSaver& Default();
  // Installs `saver` (null: back to the immediate one). The caller keeps ownership.
  static void SetDefault(FileSaver* saver);
  // Back to a fresh immediate saver that remembers no failed file (tests switching folders).
  static void ResetDefault();

 protected:
  // Takes a whole unit; false when one of its targets is known to be failing.
  virtual bool Commit(SaveBatch batch, std::uint64_t unit) = 0;
  virtual bool Failing(const std::string& target) const = 0;
  void Landed(std::uint64_t unit) const {
    if (observer_) observer_(unit, nullptr);
  }

 private:
  friend class SaveUnit;
  bool Hand(SaveBatch batch);
  void Open() { ++openUnits_; }
  bool Close();

  int openUnits_ = 0;
  SaveBatch staged_;
  std::uint64_t units_ = 0;
  UnitObserver observer_;
};

// Everything handed to the default saver while one is alive (on this thread) lands as one unit. Units
// nest: the outermost one's end hands the unit over.
class SaveUnit {
 public:
  SaveUnit();
  ~SaveUnit();
  SaveUnit(const SaveUnit&) = delete;
  SaveUnit& operator=(const SaveUnit&) = delete;

 private:
  FileSaver& saver_;
};

// Writes in Commit. A unit that could not be written is kept and tried again (merged with newer ones)
// by the next Commit or by Flush.
class ImmediateFileSaver : public FileSaver {
 public:
  bool Flush() override;
  std::vector<SaveFailure> Failures() const override;
  void Forget();

 protected:
  bool Commit(SaveBatch batch, std::uint64_t unit) override;
  bool Failing(const std::string& target) const override { return failures_.count(target) > 0; }

 private:
  bool Write();
  SaveBatch unwritten_;
  std::uint64_t unwrittenUnit_ = 0;
  std::map<std::string, std::string> failures_;
};

}  // namespace engine
