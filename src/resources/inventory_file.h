#pragma once
// The inventory file: {"items": [{"cropType": 2, "amount": 3}, ...]}, pretty-printed, rewritten whole.
#include <string>

#include "resources/inventory.h"

class InventoryFile {
 public:
  // The file's text for `inventory`.
  static std::string ToText(const Inventory& inventory);
  // Hands the text to the saver (FileSaver), which replaces the file atomically; false (logged by the
  // storage layer) when saving this file is failing.
  static bool Save(const std::string& path, const Inventory& inventory);
  // The inventory stored at `path`. A missing file is created holding an empty inventory; an empty file
  // gives an empty inventory and is left as it is. A file that cannot be read or parsed is kept aside
  // with a warning, and a new empty file takes its place; unreadable entries are dropped the same way
  // while the readable ones are kept.
  static Inventory Load(const std::string& path);
};
