#include "analytics/ad_keys.h"

#include <mutex>

#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"

namespace Tovax {
namespace {

using KeyValues = std::map<std::string, std::string, std::less<>>;

bool IsKeyName(std::string_view name) {
  for (std::string_view known : AdKeys::KeyNames())
    if (known == name) return true;
  return false;
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i + 1 < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Reads one key file; throws with the reason (naming the key at fault) when it is not a key set.
KeyValues ReadKeyFile(const std::string& path) {
  if (!engine::FileIO::Exists(path)) throw std::runtime_error("not found");
  std::optional<std::string> text = engine::FileIO::ReadAllText(path);
  if (!text) throw std::runtime_error("cannot be read");
  engine::Json document;
  try {
    document = engine::Json::parse(*text);
  } catch (const engine::Json::parse_error& error) {
    // Only the place: the parser's excerpt of the text could show a token.
    throw std::runtime_error("invalid JSON at " + LineAndColumn(*text, error.byte));
  }
  if (!document.is_object()) throw std::runtime_error("the file holds no object of keys");
  KeyValues values;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (!IsKeyName(it.key())) throw std::runtime_error("unknown key \"" + it.key() + "\"");
    if (it->is_null()) continue;  // none, as when absent
    if (!it->is_string()) throw std::runtime_error("key \"" + it.key() + "\" is not a text");
    values.emplace(it.key(), it->get<std::string>());
  }
  return values;
}

// Each key file is read once per run, and a broken one is reported once.
std::shared_ptr<const KeyValues> LoadKeyFile(std::string_view className, const std::string& keyFile) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const KeyValues>> loaded;
  std::string path = engine::Resources::PathOf(keyFile);
  std::lock_guard lock(mutex);
  if (auto found = loaded.find(path); found != loaded.end()) return found->second;
  std::shared_ptr<const KeyValues> values;
  try {
    values = std::make_shared<const KeyValues>(ReadKeyFile(path));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(className) + ": key file " + path + ": " + error.what() +
                       "; every key is none");
    values = std::make_shared<const KeyValues>();
  }
  loaded.emplace(path, values);
  return values;
}

}  // namespace

AdKeys::AdKeys(std::string_view className, const std::string& keyFile)
    : values_(LoadKeyFile(className, keyFile)) {}

Token AdKeys::Value(std::string_view key) const {
  if (!values_) return std::nullopt;
  auto found = values_->find(key);
  if (found == values_->end()) return std::nullopt;
  return found->second;
}

const std::vector<std::string_view>& AdKeys::KeyNames() {
#define TOVAX_AD_KEY_NAME(name) #name,
  static const std::vector<std::string_view> names{TOVAX_AD_KEYS(TOVAX_AD_KEY_NAME)};
#undef TOVAX_AD_KEY_NAME
  return names;
}

std::vector<AdKeys::DerivedClass>& AdKeys::DerivedClasses() {
  static std::vector<DerivedClass> classes{
      {"AdKeysPrototype", [] { return std::unique_ptr<AdKeys>(std::make_unique<AdKeysPrototype>()); }},
      {"AdKeysCpiTest", [] { return std::unique_ptr<AdKeys>(std::make_unique<AdKeysCpiTest>()); }},
  };
  return classes;
}

std::unique_ptr<AdKeys> AdKeys::Instantiate() {
  const std::vector<DerivedClass>& classes = DerivedClasses();
  if (classes.empty()) {
    engine::Log::Error("AdKeys の派生クラスが見当たりません。");
    return std::make_unique<AdKeys>();
  }
  return classes.front().create();
}

}  // namespace Tovax
