#pragma once
// Opening files of the data folder and of caches without trusting what is there: only a regular file
// is read (a symbolic link, folder, named pipe or device is refused without blocking on it), and its
// size is checked against a limit before anything is read.
#include <cstddef>
#include <optional>
#include <string>

namespace engine {

class SafeFile {
 public:
  // The save files are a few kilobytes; a larger one is no save of this game.
  static constexpr std::size_t kMaxSaveBytes = 32u << 20;
  struct Read {
    std::optional<std::string> text;  // the whole file when it was read
    bool missing = false;             // no file of that name
    std::string problem;              // why it was refused: "is a symbolic link", "is 2000000 bytes, ..."
  };
  // The whole regular file at `path`, at most `maxBytes` long.
  static Read ReadRegular(const std::string& path, std::size_t maxBytes);
  // Opens (O_NOFOLLOW, O_NONBLOCK; `flags` adds O_RDWR, O_CREAT ...) and returns the descriptor of a regular
  // file, or -1 with the reason in `problem`.
  static int OpenRegular(const std::string& path, int flags, std::string& problem);
  // Removes a refused cache file (a folder is moved aside, never emptied), so that it is refused once.
  static void Discard(const std::string& path);
  // A folder (or pipe, device) where a file is about to be written by rename is kept aside
  // ("<path>.bad-<UTC time>"), so that the write can land; a regular file or a link is simply replaced.
  static void MakeRoomFor(const std::string& path);
  // What a file is when it is not a regular one ("a symbolic link", "a folder", ...), or empty.
  static std::string KindOf(unsigned mode);
};

}  // namespace engine
