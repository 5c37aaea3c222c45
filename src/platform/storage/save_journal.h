#pragma once
// Landing a save unit whole. A unit that touches one file or store is written as before (a file atomically
// by rename, a store in one transaction). A unit that touches more (a payment: the price in one store,
// the coin in another) is first written whole to "saves.journal" in the folder of its targets (atomically,
// synced), then each target is written, then the journal is removed. A process stopped in between
// leaves the journal; the next start completes the unit from it before anything is loaded (Recover), so
// every store shows the unit or none does.
#include <map>
#include <string>

#include "platform/storage/save_batch.h"

namespace engine {

class SaveJournal {
 public:
  static constexpr const char* kFileName = "saves.journal";

  // Writes the unit to its targets. Every target that failed gets its reason in `failures`
  // ("cannot write <path>: <reason>"). True when all landed.
  static bool Land(const SaveBatch& batch, std::map<std::string, std::string>& failures);
  // Completes the unit a stopped process left in `folder`, if any. A journal that is not a whole unit
  // (another kind of file, altered) is kept aside with a warning; nothing of it is applied.
  // True when a unit was completed.
  static bool Recover(const std::string& folder);

  // The journal's path for a unit (the folder of its first target).
  static std::string PathFor(const SaveBatch& batch);
};

}  // namespace engine
