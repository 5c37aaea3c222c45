/*
 * Answers lookups from a map in memory and hands each change to the file saver. The constructor
 * fills the map from the shared database, and later lookups do not go back to it. Setters pass
 * through Write(), which updates the map before submitting, so a lookup right after a set sees the
 * new value even if the disk does not have it yet. Nothing here locks the map, so a store must
 * stay on one thread.
 */
#include "platform/storage/key_value_store.h"

#include "platform/log/log.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/key_value_database.h"

namespace engine {
namespace {

std::unique_ptr<KeyValueStore>& DefaultStore() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

unsigned long long& DefaultGenerationCounter() {
  static unsigned long long generation = 0;
  return generation;
}

}  // namespace

// Holding database_ for the store's whole life keeps the connection open between saves, as the
// registry itself holds only weak pointers.
KeyValueStore::KeyValueStore(const std::string& path)
    : path_(path), database_(KeyValueDatabase::Shared(path)) {
  if (database_->opened())
    values_ = database_->ReadAll();
  else
    Log::Error(database_->openError() + "; using memory");
}

KeyValueStore::~KeyValueStore() = default;

// The pointer leads into values_ and holds until that key is erased or the map is cleared.
const StoredValue* KeyValueStore::Find(const std::string& key) const {
  ++readCount_;
  auto found = values_.find(key);
  return found == values_.end() ? nullptr : &found->second;
}

void KeyValueStore::Write(const std::string& key, const StoredValue& value) {
  // Writing what is stored already would only wait on the disk for nothing.
  if (const StoredValue* stored = Find(key); stored && *stored == value) return;
  values_[key] = value;
  KeyChanges changes;
  changes.keys[key] = value;
  FileSaver::Default().SubmitKeys(path_, std::move(changes));
}

std::vector<KeyValueStore::Entry> KeyValueStore::Entries() const {
  std::vector<Entry> entries;
  for (const auto& [key, value] : values_) entries.push_back({key, value.isInt, value.intValue, value.text});
  return entries;
}

bool KeyValueStore::HasKey(const std::string& key) const {
  return Find(key) != nullptr;
}

// A key of the other type counts as absent: with "5" stored as text, GetInt(key, 7) returns 7.
int KeyValueStore::GetInt(const std::string& key, int defaultValue) const {
  const StoredValue* value = Find(key);
  return value && value->isInt ? static_cast<int>(value->intValue) : defaultValue;
}

std::string KeyValueStore::GetString(const std::string& key, const std::string& defaultValue) const {
  const StoredValue* value = Find(key);
  return value && !value->isInt ? value->text : defaultValue;
}

// The unused text is left empty here, and SetString() leaves the number 0, so that the comparison
// in Write() sees equal settings as equal.
void KeyValueStore::SetInt(const std::string& key, int value) {
  Write(key, StoredValue{true, value, ""});
}

void KeyValueStore::SetString(const std::string& key, const std::string& value) {
  Write(key, StoredValue{false, 0, value});
}

void KeyValueStore::DeleteKey(const std::string& key) {
  if (!values_.erase(key)) return;
  KeyChanges changes;
  changes.keys[key] = std::nullopt;
  FileSaver::Default().SubmitKeys(path_, std::move(changes));
}

// Submitted even when the map is empty, since the file may hold rows that could not be read.
void KeyValueStore::DeleteAll() {
  values_.clear();
  KeyChanges changes;
  changes.clearAll = true;
  FileSaver::Default().SubmitKeys(path_, std::move(changes));
}

KeyValueStore& KeyValueStore::Default() {
  auto& store = DefaultStore();
  if (!store) {
    store = std::make_unique<KeyValueStore>(DataFolder::Path() + "/prefs.sqlite");
    // Goes up only when a store is opened, so 0 means none has been yet; ResetDefault() leaves it
    // alone until the next Default().
    ++DefaultGenerationCounter();
  }
  return *store;
}

unsigned long long KeyValueStore::DefaultGeneration() {
  return DefaultGenerationCounter();
}

// References obtained from Default() earlier are no longer valid after this.
void KeyValueStore::ResetDefault() {
  if (DefaultStore()) FileSaver::Default().Flush();
  DefaultStore().reset();
}

}  // namespace engine
