// The inventory file: loading repairs or keeps aside what it cannot read, and must never fail for it.
#include <filesystem>

#include "fuzz_target.h"
#include "platform/log/log.h"
#include "resources/inventory_file.h"

namespace {

int FuzzInventoryFile(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  const std::string folder = fuzz::ScratchFolder() + "/inventory";
  fs::create_directories(folder);
  const std::string file = folder + "/inventory.json";
  {
    std::string written = fuzz::WriteInput("inventory-input.json", data, size);
    fs::rename(written, file);
  }
  Inventory inventory = InventoryFile::Load(file);
  InventoryFile::ToText(inventory);
  // Files kept aside pile up otherwise.
  fs::remove_all(folder);
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(inventory_file, FuzzInventoryFile)
