#pragma once
// The log of a game run: every log line also goes to "village.log" in the data folder, and the
// previous run's file is kept beside it as "village.previous.log", so a player's or tester's last two
// runs can be read after the fact.
#include <string>

namespace app {

inline constexpr const char* kRunLogName = "village.log";
inline constexpr const char* kPreviousRunLogName = "village.previous.log";

// Opens the run's log file. False, with the reason in `error`, when the data folder cannot be
// written: then nothing the run saves could be kept either.
bool OpenRunLog(std::string& error);
void CloseRunLog();

}  // namespace app
