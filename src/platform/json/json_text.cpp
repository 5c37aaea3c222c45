#include "platform/json/json_text.h"

#include <charconv>
#include <cstdlib>

namespace engine {

std::string JsonText::ToPretty(const OrderedJson& value) { return value.dump(4); }

std::string JsonText::ToCompact(const OrderedJson& value) { return value.dump(); }

double JsonText::Real(float value) {
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  *result.ptr = '\0';
  return std::strtod(buffer, nullptr);
}

std::optional<OrderedJson> JsonText::Parse(const std::string& text, std::string* error) {
  try {
    return OrderedJson::parse(text);
  } catch (const OrderedJson::parse_error& parseError) {
    if (error) *error = parseError.what();
    return std::nullopt;
  }
}

}  // namespace engine
