#pragma once
// A file's bytes mapped read-only into memory: only the pages that are read take memory, and they are
// the page cache's, shared with other processes (a font of several megabytes of which a few glyphs are
// used costs little).
#include <cstddef>
#include <string>

namespace backend {

class MappedFile {
 public:
  MappedFile() = default;
  // Empty (data() null) when the file cannot be opened or mapped, or is empty.
  explicit MappedFile(const std::string& path);
  ~MappedFile();
  MappedFile(MappedFile&& other) noexcept;
  MappedFile& operator=(MappedFile&& other) noexcept;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

 private:
  void Release();
  const unsigned char* data_ = nullptr;
  size_t size_ = 0;
};

}  // namespace backend
