/*
 * Points the process-wide data folder at a new temporary directory for as long as the object
 * lives, then clears the setting and deletes the directory. The default key-value store and file
 * saver are reset on both occasions, so a test does not carry on with the instances of the one
 * before. Since the folder is global, two of these objects should not overlap.
 */
#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/storage/data_folder.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/key_value_store.h"

class TempDataFolder {
 public:
  TempDataFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "village-data-XXXXXX").string();
    // mkdtemp replaces the X characters inside the string itself, so pattern holds the real path
    // after the call.
    path_ = mkdtemp(pattern.data()) ? pattern : std::string("village-data");
    engine::KeyValueStore::ResetDefault();
    engine::FileSaver::ResetDefault();
    engine::DataFolder::Set(path_);
  }
  // A copy would delete the same directory a second time, possibly while the other object still
  // uses it.
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;
  ~TempDataFolder() {
    engine::KeyValueStore::ResetDefault();
    engine::FileSaver::ResetDefault();
    engine::DataFolder::Set("");
    std::error_code ignored;
    // The overload with an error code is used so that a failed removal does not throw out of the
    // destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  std::string Read(const std::string& name) const {
    // A file that cannot be read gives an empty string, the same as an empty file.
    return engine::FileIO::ReadAllText(File(name)).value_or("");
  }
  void Write(const std::string& name, const std::string& text) const {
    engine::FileIO::WriteAllText(File(name), text);
  }
  // Files whose name starts with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    // rfind with position 0 tests just the beginning of the name, and an empty prefix matches
    // every entry. The order of the result is whatever the directory iterator gives, so callers
    // should not depend on it.
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      if (entry.path().filename().string().rfind(prefix, 0) == 0)
        found.push_back(entry.path().filename().string());
    return found;
  }

 private:
  std::string path_;
};
