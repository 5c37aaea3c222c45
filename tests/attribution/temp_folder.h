/*
 * Creates a uniquely named directory on construction, builds paths inside it, and deletes the
 * whole tree on destruction.
 */
#pragma once
// A fresh folder under the system's temporary folder, removed afterwards.
#include <unistd.h>

#include <filesystem>
#include <string>

namespace attribution_test {

class TempFolder {
 public:
  TempFolder() {
    // Not const, because mkdtemp writes the chosen name over the X characters in place.
    std::string pattern = (std::filesystem::temp_directory_path() / "attribution-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the folder while the other object still used it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace attribution_test
