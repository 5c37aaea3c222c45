/*
 * Loads the packaged texts and answers lookups by key and language. Packaged loads the table on
 * first use, through FromJson, and again after a scene reload has marked it stale. Tr and TrFormat
 * combine that table with the player's current language, and Format builds on Text, so both share
 * its fallbacks.
 */
#include "settings/text_table.h"

#include <set>

#include "platform/log/log.h"
#include "platform/scene/reload/scene_reloader.h"
#include "platform/scene/scene_loader.h"
#include "settings/player_settings.h"

namespace {

constexpr const char* kPackagedTable = "tables/texts";

TextTable LoadPackaged() {
  std::vector<std::string> problems;
  const nlohmann::json document = engine::Resources::LoadJson(kPackagedTable);
  if (document.is_null())
    engine::Log::Error(std::string(kPackagedTable) + ": no text table; texts show as keys");
  TextTable loaded = TextTable::FromJson(document, &problems);
  for (const std::string& problem : problems)
    engine::Log::Error(std::string(kPackagedTable) + ": " + problem);
  return loaded;
}

// The reload callback only sets this flag; the table itself is read at the next call of Packaged.
bool& PackagedStale() {
  static bool stale = false;
  return stale;
}

}  // namespace

const TextTable& TextTable::Packaged() {
  static TextTable table = LoadPackaged();
  // A scene reload (--watch) reads the table again, as edited.
  static const engine::Multicast<>::Token reloading =
      engine::SceneReloader::BeforeReload().Add([] { PackagedStale() = true; });
  (void)reloading;
  if (PackagedStale()) {
    PackagedStale() = false;
    // Assigning into the same static object keeps references to the table valid, but not
    // references to its old entries.
    table = LoadPackaged();
  }
  return table;
}

TextTable TextTable::FromJson(const nlohmann::json& document, std::vector<std::string>* problems) {
  TextTable table;
  auto report = [problems](const std::string& line) {
    if (problems) problems->push_back(line);
  };
  if (!document.is_object()) {
    // A null document gives an empty table without a problem line, as LoadPackaged logs that case
    // itself.
    if (!document.is_null()) report("the table is not an object of keys");
    return table;
  }
  for (const auto& [key, row] : document.items()) {
    // The entry is created before its row is checked, so Has finds the key even when the row is
    // malformed.
    Entry& entry = table.entries_[key];
    if (!row.is_object()) {
      report(key + ": not an object of languages");
      continue;
    }
    for (auto [code, text] : {std::pair{"ja", &entry.japanese}, std::pair{"en", &entry.english}}) {
      auto found = row.find(code);
      if (found == row.end() || !found->is_string() || found->get<std::string>().empty())
        report(key + ": no \"" + code + "\" text");
      else
        *text = found->get<std::string>();
    }
  }
  return table;
}

std::string TextTable::Text(const std::string& key, Language language) const {
  auto found = entries_.find(key);
  if (found == entries_.end()) {
    static std::set<std::string> reported;
    // insert reports true only for a key not yet in the set, which limits the warning to one per
    // key even when a text is asked for every frame.
    if (reported.insert(key).second) engine::Log::Warning("no text for \"" + key + "\" in " + kPackagedTable);
    return key;
  }
  const Entry& entry = found->second;
  if (language == Language::English && !entry.english.empty()) return entry.english;
  // The fallback works both ways: with an empty Japanese text and "Go" in English, either language
  // gives "Go".
  return entry.japanese.empty() ? entry.english : entry.japanese;
}

std::string TextTable::Format(const std::string& key, Language language, const Arguments& arguments) const {
  std::string text = Text(key, language);
  for (const auto& [name, value] : arguments) {
    const std::string placeholder = "{" + name + "}";
    // The search resumes behind the inserted value, so a value that contains its own placeholder
    // cannot loop forever. Arguments run in order, though: with a = "{b}" and then b = "x", the
    // text "{a}" becomes "{b}" and ends as "x".
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
      text.replace(at, placeholder.size(), value);
  }
  return text;
}

std::string Tr(const std::string& key) {
  return TextTable::Packaged().Text(key, PlayerSettings::Current().language());
}

std::string TrFormat(const std::string& key, const TextTable::Arguments& arguments) {
  return TextTable::Packaged().Format(key, PlayerSettings::Current().language(), arguments);
}
