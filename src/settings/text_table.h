#pragma once
// Every text the game shows, by key, in Japanese (the game's own texts) and English, read from the
// packaged table "tables/texts". A key the table lacks shows as the key itself (logged once), so a
// missing text is visible rather than blank.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include "settings/language.h"

class TextTable {
 public:
  struct Entry {
    std::string japanese;
    std::string english;
  };
  using Arguments = std::vector<std::pair<std::string, std::string>>;

  // The packaged table, loaded on first use.
  static const TextTable& Packaged();

  // Reads {"key": {"ja": "...", "en": "..."}, ...}; `problems` gets one line per malformed entry
  // (not an object, a language missing or not a text); such an entry keeps what it has.
  static TextTable FromJson(const nlohmann::json& document, std::vector<std::string>* problems = nullptr);

  bool Has(const std::string& key) const { return entries_.count(key) > 0; }
  const std::map<std::string, Entry>& entries() const { return entries_; }

  // The key's text in `language` (Japanese when the English one is empty).
  std::string Text(const std::string& key, Language language) const;
  // The text with "{name}" replaced by each argument's value.
  std::string Format(const std::string& key, Language language, const Arguments& arguments) const;

 private:
  std::map<std::string, Entry> entries_;
};

// Shortcuts on the packaged table in the player's current language.
std::string Tr(const std::string& key);
std::string TrFormat(const std::string& key, const TextTable::Arguments& arguments);
