#pragma once
// What a game run holds while it plays: the lock on its data folder (one game per folder), the run's
// log, the background saver that keeps file writes off the frame, and the folder of kept navigation
// bakes (<data folder>/navcache, and the build's own for the first start and the level-ups:
// <executable's folder>/navcache, or <assets>/navcache when installed) so that a bake seen before costs no
// frame. Opening also removes temporary files that dead processes left mid-write. Reading commands (`events`)
// take none of this: the outbox is a SQLite database, whose own locking lets them read beside a running game.
#include <memory>
#include <string>

#include "platform/storage/background_file_saver.h"
#include "platform/storage/data_folder_lock.h"

namespace app {

class RunGuard {
 public:
  RunGuard() = default;
  ~RunGuard();
  RunGuard(const RunGuard&) = delete;
  RunGuard& operator=(const RunGuard&) = delete;

  // False with the reason in `error` when the folder is in use by another game or cannot be written.
  bool Open(std::string& error);

 private:
  engine::DataFolderLock lock_;
  std::unique_ptr<engine::BackgroundFileSaver> saver_;
  bool logOpen_ = false;
};

}  // namespace app
