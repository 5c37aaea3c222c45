#pragma once
// The languages the game's texts come in, and which one the system's locale asks for.
#include <optional>
#include <string>

enum class Language : int { Japanese = 0, English = 1 };

// "ja" / "en".
const char* LanguageCode(Language language);
// "ja", "en" (also "ja_JP.UTF-8", "en-US"); none for anything else.
std::optional<Language> LanguageFromCode(const std::string& code);

// The language of the system's locale, read as the C library does for messages: LC_ALL, else
// LC_MESSAGES, else LANG (the first one set and not empty). Japanese when none is set or it names
// the C/POSIX locale (the game's own language); English for a locale in any other language, whose
// players read English better than Japanese.
Language SystemLanguage();
// The same rule on given values (testable without touching the environment).
Language LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);
