/*
 * Turns language tags and locale names into one of the two languages by comparing only their
 * leading letters in lower case, with a fallback for locales in other languages.
 */
#include "settings/language.h"

#include <cctype>
#include <cstdlib>

const char* LanguageCode(Language language) {
  return language == Language::English ? "en" : "ja";
}

std::optional<Language> LanguageFromCode(const std::string& code) {
  std::string prefix;
  // The scan stops at the first non-letter: "ja_JP.UTF-8" gives "ja" and "EN-us" gives "en", while
  // "eng" stays whole and matches nothing.
  for (char c : code) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    prefix += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  if (prefix == "ja") return Language::Japanese;
  if (prefix == "en") return Language::English;
  return std::nullopt;
}

Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  for (const char* value : {lcAll, lcMessages, lang}) {
    if (!value || !*value) continue;
    const std::string locale(value);
    // Tested before the code lookup, which would read "C.UTF-8" as "c", find no language and
    // answer English.
    if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return Language::Japanese;
    return LanguageFromCode(locale).value_or(Language::English);
  }
  return Language::Japanese;
}

Language SystemLanguage() {
  return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}
