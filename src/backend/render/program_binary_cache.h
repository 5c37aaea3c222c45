#pragma once
// Linked GL programs kept in a file between runs, so that a later start hands the driver its own
// binaries instead of compiling the GLSL again (the compiler's start alone costs the software driver
// several megabytes and milliseconds). Each program is found by its name and a hash of its sources;
// the whole file belongs to one driver (its version and renderer strings). A file that cannot be read,
// is not a regular file (a link, pipe, folder or device), is larger than kMaxFileBytes, is damaged,
// belongs to another driver, or holds a binary the driver refuses is left unused with one warning naming
// it, and is written anew.
//
// Needs a current GL context. Without program binary formats (the driver offers none) it does nothing.
#include <epoxy/gl.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace backend {

class ProgramBinaryCache {
 public:
  // The game's few programs take a few megabytes at most; a larger file is not read.
  static constexpr size_t kMaxFileBytes = 32u << 20;
  // Reads `path` (missing is fine: the first run).
  explicit ProgramBinaryCache(std::string path);

  bool usable() const { return usable_; }
  // Programs restored from the file so far.
  int restored() const { return restored_; }
  // Loads the kept binary into `program` (a fresh program object): true when the driver linked it.
  bool Restore(const std::string& name, uint64_t sourceHash, GLuint program);
  // Takes the binary of a freshly linked program, to be written by Save.
  void Store(const std::string& name, uint64_t sourceHash, GLuint program);
  // Writes the file when something new was stored; a failure is a warning (the cache is only a cache).
  void Save();

  // The file's bytes for the driver `driver` and the programs given (for tests of damaged files).
  struct Entry {
    uint64_t sourceHash = 0;
    GLenum format = 0;
    std::vector<unsigned char> binary;
  };
  static std::string Encode(const std::string& driver, const std::map<std::string, Entry>& entries);
  // False when the bytes are not a whole file of this kind for `driver`.
  static bool Decode(const std::string& bytes, const std::string& driver,
                     std::map<std::string, Entry>& entries);

  // Version and renderer of the current context.
  static std::string CurrentDriver();
  // FNV-1a over the texts, with a separator between them.
  static uint64_t HashSources(const std::vector<std::string>& texts);

 private:
  void Reject(const std::string& why);
  std::string path_;
  std::string driver_;
  std::map<std::string, Entry> entries_;
  bool usable_ = false;
  bool dirty_ = false;
  bool warned_ = false;
  int restored_ = 0;
};

}  // namespace backend
