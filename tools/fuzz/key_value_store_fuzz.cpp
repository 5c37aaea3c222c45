// Opening the key-value store (prefs.sqlite, with its write-ahead log): the input's first two bytes
// give the length of the database part in 512-byte blocks, the rest is the log. Whatever the files
// hold, the store opens (keeping a bad one aside), answers, takes a write and closes.
#include <filesystem>

#include "fuzz_target.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/key_value_store.h"

namespace {

int FuzzKeyValueStore(const uint8_t* data, size_t size) {
  const std::string folder = fuzz::ScratchFolder() + "/store";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder);
  size_t databaseSize = size;
  if (size >= 2)
    databaseSize = std::min(size - 2, (static_cast<size_t>(data[0]) << 8 | data[1]) * size_t{512});
  const uint8_t* rest = data + (size >= 2 ? 2 : 0);
  const std::string path = folder + "/prefs.sqlite";
  fuzz::WriteInput("store/prefs.sqlite", rest, databaseSize);
  if (size >= 2 && databaseSize < size - 2)
    fuzz::WriteInput("store/prefs.sqlite-wal", rest + databaseSize, size - 2 - databaseSize);
  {
    engine::KeyValueStore store(path);
    for (const engine::KeyValueStore::Entry& entry : store.Entries()) store.GetString(entry.key);
    store.SetInt("levelIndex", 3);
    store.SetString("rr-date", "01/04/2027 22:37:12");
    if (store.GetInt("levelIndex") != 3) std::abort();
  }
  engine::FileSaver::ResetDefault();  // a write that failed is not carried into the next input
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(key_value_store, FuzzKeyValueStore)
