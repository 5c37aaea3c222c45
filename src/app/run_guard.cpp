#include "app/run_guard.h"

#include <filesystem>
#include <string>
#include <vector>

#include "app/run_log.h"
#include "platform/nav/nav_bake_cache.h"
#include "platform/scene/assets_location.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/save_journal.h"
#include "platform/storage/save_ledger.h"
#include "platform/storage/stale_temporaries.h"

namespace app {
namespace {

// Bakes made by the build (the village's first start and its level-ups as the bot plays them): beside the
// executable in the build folder, and in the assets' folder of an installed game.
std::vector<std::string> PrebakedFolders() {
  std::vector<std::string> folders;
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) folders.push_back((self.parent_path() / "navcache").string());
  const engine::AssetsLocation::Search assets = engine::AssetsLocation::Locate();
  if (assets.found()) folders.push_back((std::filesystem::path(assets.folder) / "navcache").string());
  return folders;
}

}  // namespace

bool RunGuard::Open(std::string& error) {
  const std::string& folder = engine::DataFolder::Path();
  if (!engine::DataFolder::Problem().empty()) {
    error = engine::DataFolder::Problem();
    return false;
  }
  // The lock comes first: a second game must not even turn the first one's log over.
  if (!lock_.Acquire(folder, error)) return false;
  if (!OpenRunLog(error)) return false;
  logOpen_ = true;
  engine::StaleTemporaries::Remove(folder);
  // A save unit a stopped run left half-written is completed before anything loads.
  engine::SaveJournal::Recover(folder);
  saver_ = std::make_unique<engine::BackgroundFileSaver>();
  engine::SaveLedger::InstallFromEnvironment(*saver_);
  engine::FileSaver::SetDefault(saver_.get());
  engine::NavBakeCache::SetFolders(folder + "/navcache", PrebakedFolders());
  return true;
}

RunGuard::~RunGuard() {
  engine::NavBakeCache::SetFolders("");
  if (saver_) {
    saver_->Flush();
    engine::FileSaver::SetDefault(nullptr);
    saver_.reset();
  }
  if (logOpen_) CloseRunLog();
  lock_.Release();
}

}  // namespace app
