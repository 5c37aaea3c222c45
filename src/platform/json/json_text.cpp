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

double JsonText::Real(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

bool JsonText::IsInt32(const OrderedJson& value) {
  if (!value.is_number_integer()) return false;
  if (value.is_number_unsigned())
    return value.get<unsigned long long>() <=
           static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
  long long number = value.get<long long>();
  return number >= std::numeric_limits<std::int32_t>::min() &&
         number <= std::numeric_limits<std::int32_t>::max();
}

std::optional<OrderedJson> JsonText::Parse(const std::string& text, std::string* error) {
  try {
    return OrderedJson::parse(text);
  } catch (const OrderedJson::exception& parseError) {
    // Syntax errors, and numbers beyond double range (1e999, out_of_range)
    if (error) *error = parseError.what();
    return std::nullopt;
  }
}

}  // namespace engine
