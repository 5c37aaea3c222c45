#pragma once
// The state a captured run started from: what a replay needs to begin where the capture began. The
// build's version, the scene (its file name and a hash of its bytes), the seed, the screen, and a
// snapshot of the data folder's saves and key-value entries.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/rect.h"

namespace engine {

struct CaptureStart {
  std::string version;
  std::string scene;      // the scene file's name, without its folder
  std::string sceneHash;  // 16 hex digits (64-bit FNV-1a of the file's bytes)
  std::string filesHash;  // of every template and data asset the scene read as it loaded ("": not known)
  uint32_t seed = 0;
  float step = 1.0f / 60.0f;  // seconds of real and game time per frame
  int screenWidth = 0;
  int screenHeight = 0;
  Rect safeArea;
  std::map<std::string, std::string> files;  // save file name → its text
  std::vector<KeyValueStore::Entry> keyValues;

  // The save files a snapshot keeps, by name in the data folder.
  static const std::vector<std::string>& SaveFileNames();
  // "" when the file cannot be read.
  static std::string HashOfFile(const std::string& path);
  // One hash of the files' names (without their folders) and bytes, in any order and with repeats.
  static std::string HashOfFiles(const std::vector<std::string>& paths);

  // The start of a run of `scenePath` with `seed` now: this build, the screen as it is, the data folder's
  // saves and key-value entries.
  static CaptureStart Now(const std::string& scenePath, uint32_t seed);
  // Fills the saves and key-value entries from the current data folder and its store.
  void SnapshotDataFolder();
  // Writes the saves and key-value entries into `folder` (which holds none of them yet) and its store;
  // "" or the problem, naming the file.
  std::string RestoreInto(const std::string& folder) const;

  Json ToJson() const;
  // Throws std::runtime_error naming the place ("capture.start.files: ...").
  static CaptureStart FromJson(const Json& json);
  // Why a replay of this capture cannot run with `scenePath` in this build ("" when it can).
  std::string MismatchWith(const std::string& scenePath) const;
  // Why it cannot run with a scene that read files hashing `hash` ("" when it can, or when not known).
  std::string FilesMismatchWith(const std::string& hash) const;
};

}  // namespace engine
