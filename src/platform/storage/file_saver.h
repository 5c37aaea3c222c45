#pragma once
// Where whole-file saves go. The game hands over the complete new text of a file (a snapshot taken in
// the frame); the saver writes it atomically (FileIO). A newer text of a file replaces one not yet
// written, so the latest state wins. Flush() is the point where everything handed over must be on
// disk: at pause and at every stop.
//
// The default saver writes at once, in the caller's thread (tests, tools). Game runs install a
// BackgroundFileSaver so that no frame waits on fsync.
#include <string>
#include <vector>

namespace engine {

struct SaveFailure {
  std::string path;
  std::string reason;  // "cannot write <path>: No space left on device"
};

class FileSaver {
 public:
  virtual ~FileSaver() = default;

  // Hands over the whole new text of `path`. False when saving that file is known to fail (its last
  // write failed); the text is still kept and written again later.
  virtual bool Submit(const std::string& path, std::string text) = 0;
  // Waits until every text handed over has been written, trying failed ones once more. True when
  // nothing is left unwritten.
  virtual bool Flush() = 0;
  // The files whose latest text has not reached the disk, with the reason of the last failure.
  virtual std::vector<SaveFailure> Failures() const = 0;

  // The saver in use (the immediate one unless another was installed).
  static FileSaver& Default();
  // Installs `saver` (null: back to the immediate one). The caller keeps ownership.
  static void SetDefault(FileSaver* saver);
  // Back to a fresh immediate saver that remembers no failed file (tests switching folders).
  static void ResetDefault();
};

// Writes in Submit. A text that could not be written is kept and tried again by the next Submit of
// that file or by Flush.
class ImmediateFileSaver : public FileSaver {
 public:
  bool Submit(const std::string& path, std::string text) override;
  bool Flush() override;
  std::vector<SaveFailure> Failures() const override;
  void Forget() { unwritten_.clear(); }

 private:
  struct Unwritten {
    std::string path;
    std::string text;
    std::string reason;
  };
  bool Write(const std::string& path, const std::string& text);
  std::vector<Unwritten> unwritten_;
};

}  // namespace engine
