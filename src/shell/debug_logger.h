#pragma once
// Category-filtered, colour-tagged log lines.
#include <cstdint>
#include <sstream>
#include <string>

enum class LogCategory : std::int32_t {
  General = 1,
  System = 2,
  Asset = 4,
  UserData = 8,
  Master = 16,
  UI = 32,
  All = 31,  // the first five flags; UI is not among them
};

std::string LogCategoryName(LogCategory category);

class DebugLogger {
 public:
  static LogCategory EnableCategories() { return enableCategories_; }

  template <class T>
  static void Log(const T& o) {
    std::ostringstream text;
    text << o;
    LogText(text.str());
  }
  // "[Asset]<color=#ffc778FF>message</color>" when the category is enabled.
  static void Logs(LogCategory category, const std::string& message);
  // The message between the category's colour tag and "</color>". A combination of flags (All
  // included) throws std::out_of_range naming "category".
  static std::string AppendColor(LogCategory category, const std::string& message);

 private:
  static void LogText(const std::string& text);
  static LogCategory enableCategories_;
};
