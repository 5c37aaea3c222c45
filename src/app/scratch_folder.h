#pragma once
// A new, empty folder under the system's temporary folder, named "<name>-XXXXXX", for a run that must not
// touch the player's data: removed with this object unless kept. made() is false when it could not be made.
#include <string>

namespace app {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  bool made() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // Leaves the folder in place when this goes.
  void Keep() { kept_ = true; }

  // The system's temporary folder, where scratch folders are made.
  static std::string Root();

 private:
  std::string path_;
  bool kept_ = false;
};

}  // namespace app
