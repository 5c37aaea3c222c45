/*
 * Builds log lines from a category name and a coloured message and writes them at info level. Logs
 * drops a message whose category shares no bit with the enabled mask; Log skips the filter
 * altogether.
 */
#include "shell/debug_logger.h"

#include <stdexcept>

#include "platform/log/log.h"

// All is 31, so Asset passes (4 & 31 = 4) while UI is dropped (32 & 31 = 0).
LogCategory DebugLogger::enableCategories_ = LogCategory::All;

std::string LogCategoryName(LogCategory category) {
  switch (category) {
    case LogCategory::General:
      return "General";
    case LogCategory::System:
      return "System";
    case LogCategory::Asset:
      return "Asset";
    case LogCategory::UserData:
      return "UserData";
    case LogCategory::Master:
      return "Master";
    case LogCategory::UI:
      return "UI";
    case LogCategory::All:
      return "All";
  }
  // A combination without a name of its own shows as its number: General with System gives "3".
  return std::to_string(static_cast<std::int32_t>(category));
}

void DebugLogger::LogText(const std::string& text) {
  engine::Log::Info(text);
}

void DebugLogger::Logs(LogCategory category, const std::string& message) {
  // One shared bit is enough to pass. A disabled category returns before AppendColor, so a
  // combination of flags throws only when it gets through this filter.
  if ((static_cast<std::int32_t>(category) & static_cast<std::int32_t>(enableCategories_)) == 0) return;
  LogText("[" + LogCategoryName(category) + "]" + AppendColor(category, message));
}

std::string DebugLogger::AppendColor(LogCategory category, const std::string& message) {
  const char* tag = nullptr;
  switch (category) {
    case LogCategory::General:
    case LogCategory::System:
      tag = "<color=#FFFFFFFF>";
      break;
    case LogCategory::Asset:
      tag = "<color=#ffc778FF>";
      break;
    case LogCategory::UserData:
      tag = "<color=#78c9ffFF>";
      break;
    case LogCategory::Master:
      tag = "<color=#78ff85FF>";
      break;
    case LogCategory::UI:
      tag = "<color=#2CDB6CFF>";
      break;
    case LogCategory::All:
      break;
  }
  // The tag is still null for All and for values outside the named categories, since neither has a
  // single colour.
  if (!tag)
    throw std::out_of_range("category: " + std::to_string(static_cast<std::int32_t>(category)) +
                            " is not a single log category");
  return tag + message + "</color>";
}
