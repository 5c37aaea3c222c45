/*
 * Writes and reads ordered JSON through nlohmann's library. Parse first scans the raw text with
 * ShapeProblem and calls the library only when the scan finds nothing; a refusal by either comes
 * back as an empty result with a message instead of an exception.
 */
#include "platform/json/json_text.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace engine {

std::string JsonText::ToPretty(const OrderedJson& value) {
  return value.dump(4);
}

std::string JsonText::ToCompact(const OrderedJson& value) {
  return value.dump();
}

// to_chars gives the fewest digits that read back as the same float, and strtod makes a double of
// them: 0.1f becomes 0.1, where a plain cast would print as 0.10000000149011612.
double JsonText::Real(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

bool JsonText::IsInt32(const OrderedJson& value) {
  if (!value.is_number_integer()) return false;
  // Compared as unsigned, since 18446744073709551615 read as long long would be -1 and pass the
  // range test.
  if (value.is_number_unsigned())
    return value.get<unsigned long long>() <=
           static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
  long long number = value.get<long long>();
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

std::string JsonText::LineAndColumn(const std::string& text, size_t byte) {
  size_t line = 1, column = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

std::string JsonText::ShapeProblem(const std::string& text) {
  int depth = 0;
  bool inText = false;
  bool escaped = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return "a NUL byte at " + LineAndColumn(text, i);
    if (inText) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inText = false;
      continue;
    }
    if (c == '"') {
      inText = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting)
        return "lists and objects nest deeper than " + std::to_string(kMaxNesting) + " levels at " +
               LineAndColumn(text, i);
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return "";
}

std::optional<OrderedJson> JsonText::Parse(const std::string& text, std::string* error) {
  if (std::string problem = ShapeProblem(text); !problem.empty()) {
    if (error) *error = problem;
    return std::nullopt;
  }
  try {
    return OrderedJson::parse(text);
  } catch (const OrderedJson::exception& parseError) {
    // Syntax errors, and numbers beyond double range (1e999, out_of_range)
    if (error) *error = parseError.what();
    return std::nullopt;
  }
}

}  // namespace engine
