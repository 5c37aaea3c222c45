/*
 * Reads sets of ad keys from JSON files and hands out single values by name, or nullopt where
 * there is none. Constructing an AdKeys asks LoadKeyFile for its set; the first request for a path
 * reads and parses the file, and later ones share the same immutable map. ParseKeyFile throws on
 * bad content, and LoadKeyFile turns that into one log entry and an empty set. Parse errors name a
 * place rather than the text found there, since the values can be tokens.
 */
#include "analytics/ad_keys.h"

#include <mutex>

#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/file_io.h"

namespace Tovax {
namespace {

using KeyValues = AdKeys::KeyValues;

bool IsKeyName(std::string_view name) {
  for (std::string_view known : AdKeys::KeyNames())
    if (known == name) return true;
  return false;
}

// The line on which the top-level member named `key` starts, 0 when it cannot be told. The file is valid
// JSON when this is asked.
std::size_t LineOfKey(const std::string& text, const std::string& key) {
  std::size_t line = 1;
  // Members of the outermost object are at depth 1; names inside nested objects or arrays lie
  // deeper and are passed over.
  int depth = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n') {
      ++line;
    } else if (c == '{' || c == '[') {
      ++depth;
    } else if (c == '}' || c == ']') {
      --depth;
    } else if (c == '"') {
      const std::size_t start = i;
      const std::size_t startLine = line;
      // Skips the character after a backslash, so an escaped quote doesn't end the string.
      // Brackets inside strings are stepped over here and never reach the depth count. Afterwards
      // i is on the closing quote.
      for (++i; i < text.size() && text[i] != '"'; ++i)
        if (text[i] == '\\') ++i;
      std::size_t after = text.find_first_not_of(" \t\r\n", i + 1);
      // A string followed by a colon is a member's name; one followed by a comma or bracket is a
      // value.
      if (depth != 1 || after == std::string::npos || text[after] != ':') continue;
      engine::Json name = engine::Json::parse(text.substr(start, i - start + 1), nullptr, false);
      if (name.is_string() && name.get<std::string>() == key) return startLine;
    }
  }
  return 0;
}

// Reads one key file; throws with the reason when it is not a key set.
KeyValues ReadKeyFile(const std::string& path) {
  if (!engine::FileIO::Exists(path)) throw std::runtime_error("not found");
  std::optional<std::string> text = engine::FileIO::ReadAllText(path);
  if (!text) throw std::runtime_error("cannot be read");
  return AdKeys::ParseKeyFile(*text);
}

}  // namespace

AdKeys::KeyValues AdKeys::ParseKeyFile(const std::string& text) {
  // The parser takes a NUL byte for the end of its input, so without this check the text behind
  // one would be ignored.
  if (text.find('\0') != std::string::npos)
    throw std::runtime_error("invalid JSON: a NUL byte at " +
                             engine::JsonText::LineAndColumn(text, text.find('\0')));
  engine::Json document;
  try {
    document = engine::Json::parse(text);
  } catch (const engine::Json::parse_error& error) {
    // Only the place: the parser's excerpt of the text could show a token.
    throw std::runtime_error("invalid JSON at " +
                             engine::JsonText::LineAndColumn(text, error.byte ? error.byte - 1 : 0));
  } catch (const engine::Json::exception&) {
    // A number beyond the range of a double; the parser's message would quote it.
    throw std::runtime_error("invalid JSON: a number too large to read");
  }
  if (!document.is_object()) throw std::runtime_error("the file holds no object of keys");
  KeyValues values;
  for (auto it = document.begin(); it != document.end(); ++it) {
    if (!IsKeyName(it.key())) {
      std::size_t line = LineOfKey(text, it.key());
      throw std::runtime_error("unknown key on line " + (line ? std::to_string(line) : std::string("?")) +
                               " (a name that is not one of the key set; its text is not shown)");
    }
    if (it->is_null()) continue;  // none, as when absent
    // The name may be shown here: it has passed IsKeyName, so it is one of the known names.
    if (!it->is_string()) throw std::runtime_error("key \"" + it.key() + "\" is not a text");
    values.emplace(it.key(), it->get<std::string>());
  }
  return values;
}

namespace {

// Each key file is read once per run, and a broken one is reported once.
std::shared_ptr<const KeyValues> LoadKeyFile(std::string_view className, const std::string& keyFile) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<const KeyValues>> loaded;
  std::string path = engine::Resources::PathOf(keyFile);
  // Held during the read as well, so two threads asking for the same file can't both load it or
  // both report it.
  std::lock_guard lock(mutex);
  if (auto found = loaded.find(path); found != loaded.end()) return found->second;
  std::shared_ptr<const KeyValues> values;
  try {
    values = std::make_shared<const KeyValues>(ReadKeyFile(path));
  } catch (const std::exception& error) {
    engine::Log::Error(std::string(className) + ": key file " + path + ": " + error.what() +
                       "; every key is none");
    // The empty set is stored like a good one, so a file that failed is not tried again in this
    // run, even if it is mended meanwhile.
    values = std::make_shared<const KeyValues>();
  }
  loaded.emplace(path, values);
  return values;
}

}  // namespace

AdKeys::AdKeys(std::string_view className, const std::string& keyFile)
    : values_(LoadKeyFile(className, keyFile)) {}

// An empty text in the file is returned as a value; nullopt means that the key was absent or null,
// or that no set was loaded.
Token AdKeys::Value(std::string_view key) const {
  if (!values_) return std::nullopt;
  auto found = values_->find(key);
  if (found == values_->end()) return std::nullopt;
  return found->second;
}

const std::vector<std::string_view>& AdKeys::KeyNames() {
// Turns each name listed in TOVAX_AD_KEYS into a string literal, so the list of accepted names
// follows that macro. The views stay valid because literals last for the whole program.
#define TOVAX_AD_KEY_NAME(name) #name,
  static const std::vector<std::string_view> names{TOVAX_AD_KEYS(TOVAX_AD_KEY_NAME)};
#undef TOVAX_AD_KEY_NAME
  return names;
}

// Returns the list itself, not a copy, so changes a caller makes affect later calls of
// Instantiate.
std::vector<AdKeys::DerivedClass>& AdKeys::DerivedClasses() {
  static std::vector<DerivedClass> classes{
      {"AdKeysPrototype", [] { return std::unique_ptr<AdKeys>(std::make_unique<AdKeysPrototype>()); }},
      {"AdKeysCpiTest", [] { return std::unique_ptr<AdKeys>(std::make_unique<AdKeysCpiTest>()); }},
  };
  return classes;
}

// The first entry wins, so the order in DerivedClasses decides; as the list is built, that is
// AdKeysPrototype. An emptied list gives a logged error and a plain AdKeys rather than a null
// pointer.
std::unique_ptr<AdKeys> AdKeys::Instantiate() {
  const std::vector<DerivedClass>& classes = DerivedClasses();
  if (classes.empty()) {
    engine::Log::Error("AdKeys の派生クラスが見当たりません。");
    return std::make_unique<AdKeys>();
  }
  return classes.front().create();
}

}  // namespace Tovax
