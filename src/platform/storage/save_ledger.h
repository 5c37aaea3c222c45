#pragma once
// A witness of what the game handed to its saver, for the kill test: with VILLAGE_SAVE_LEDGER=FILE set,
// every save unit is appended to FILE as it is handed over ("U <n> <size>", then the unit's bytes), and
// "L <n>" once it landed. Each record is one write to a file opened for appending, so a killed process
// leaves every record it wrote whole. Off (and free) unless the variable is set.
#include <string>

namespace engine {

class FileSaver;

class SaveLedger {
 public:
  static constexpr const char* kVariable = "VILLAGE_SAVE_LEDGER";
  // Starts the ledger on `saver` when the variable names a file; false (logged) when it cannot be opened.
  static bool InstallFromEnvironment(FileSaver& saver);
};

}  // namespace engine
