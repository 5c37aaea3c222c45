/*
 * Creates a directory named from the process id and a running counter and points the static data
 * folder at it. The default key-value store is reset on construction and on destruction, so values
 * held by one instance do not reach the next.
 */
#pragma once
// A fresh persistent data folder for one test, removed afterwards.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

class TempDataFolder {
 public:
  TempDataFolder() {
    path_ = std::filesystem::temp_directory_path() /
            ("village-gameplay-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set(path_.string());
  }
  ~TempDataFolder() {
    engine::KeyValueStore::ResetDefault();
    engine::DataFolder::Set("");
    // With an error code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDataFolder(const TempDataFolder&) = delete;
  TempDataFolder& operator=(const TempDataFolder&) = delete;

  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
  static inline int counter_ = 0;
};
