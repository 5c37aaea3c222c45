// Category-filtered, colour-tagged log lines.
#include "shell/debug_logger.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/log.h"

namespace {

TEST(DebugLoggerTest, EnabledCategoriesLogTheirNameAndColouredMessage) {
  const std::pair<LogCategory, const char*> table[] = {
      {LogCategory::General, "[General]<color=#FFFFFFFF>x</color>"},
      {LogCategory::System, "[System]<color=#FFFFFFFF>x</color>"},
      {LogCategory::Asset, "[Asset]<color=#ffc778FF>x</color>"},
      {LogCategory::UserData, "[UserData]<color=#78c9ffFF>x</color>"},
      {LogCategory::Master, "[Master]<color=#78ff85FF>x</color>"},
  };
  for (const auto& [category, line] : table) {
    // A new capture for each row keeps earlier lines out, so the comparison demands exactly one
    // line.
    engine::LogCapture log;
    DebugLogger::Logs(category, "x");
    EXPECT_EQ(log.Texts(engine::LogLevel::Info), std::vector<std::string>{line});
  }
}

// Even the category set named All leaves UI out, so its line is dropped. AppendColor does no
// filtering and still knows the UI colour.
TEST(DebugLoggerTest, UIIsOutsideTheDefaultSet) {
  EXPECT_EQ(DebugLogger::EnableCategories(), LogCategory::All);
  engine::LogCapture log;
  DebugLogger::Logs(LogCategory::UI, "x");
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(DebugLogger::AppendColor(LogCategory::UI, "x"), "<color=#2CDB6CFF>x</color>");
}

TEST(DebugLoggerTest, CombinedCategoriesHaveNoColour) {
  // A colour belongs to exactly one category, so a set, a mixed value and zero are all refused.
  for (LogCategory category : {LogCategory::All, static_cast<LogCategory>(3), static_cast<LogCategory>(0)}) {
    try {
      DebugLogger::AppendColor(category, "x");
      ADD_FAILURE() << static_cast<int>(category);
    } catch (const std::out_of_range& error) {
      // rfind with position 0 can match only at the start, so this checks that the message begins
      // with "category".
      EXPECT_EQ(std::string(error.what()).rfind("category", 0), 0u);
    }
  }
  engine::LogCapture log;
  // Logs passes the error on to its caller and does not skip the line quietly.
  EXPECT_THROW(DebugLogger::Logs(static_cast<LogCategory>(3), "x"), std::out_of_range);
}

TEST(DebugLoggerTest, PlainLinesTakeAnyPrintableValue) {
  engine::LogCapture log;
  DebugLogger::Log(42);
  DebugLogger::Log("hello");
  EXPECT_EQ(log.Texts(engine::LogLevel::Info), (std::vector<std::string>{"42", "hello"}));
}

}  // namespace
