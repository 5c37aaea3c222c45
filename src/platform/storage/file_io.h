#pragma once
// Whole-file text reading and writing. Writes are atomic: the text goes to a temporary file in the
// same folder, is flushed and synced, then renamed over the target, so a crash leaves the old or the
// new file, never a torn one.
#include <optional>
#include <string>

namespace engine {

class FileIO {
 public:
  static bool Exists(const std::string& path);
  // The whole file, or nothing when it cannot be read (the reason goes to `error` when given).
  static std::optional<std::string> ReadAllText(const std::string& path, std::string* error = nullptr);
  // Replaces the file atomically. False (and an error log line naming the file) on failure.
  static bool WriteAllText(const std::string& path, const std::string& text);
  // The same without the log line: on failure `error` gets "cannot write <path>: <reason>".
  static bool TryWriteAllText(const std::string& path, const std::string& text, std::string* error);
  // Renames a file aside, e.g. an unreadable save kept for inspection. False on failure.
  static bool MoveAside(const std::string& path, const std::string& newPath);

  // Test hook: when set, WriteAllText stops after writing this many bytes to the temporary file and
  // reports failure, as if the process died mid-write.
  static void SimulateCrashAfterBytes(std::optional<size_t> bytes);
  // Test hook: while set, every write fails with this error number (ENOSPC: a full disk) after the
  // temporary file was created, which is then removed. Safe to flip from any thread.
  static void SimulateWriteFailure(int errorNumber);
  static void StopSimulatingWriteFailure() { SimulateWriteFailure(0); }
  // The error number being simulated (0: none); the key-value stores' writes fail with it too.
  static int SimulatedWriteFailure();
};

}  // namespace engine
