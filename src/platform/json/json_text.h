#pragma once
// The engine-style JSON serializer: members in declaration order (ordered_json), pretty-printed with
// four spaces, reals written in their shortest single-precision form (0.1f as 0.1).
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace engine {

using OrderedJson = nlohmann::ordered_json;

class JsonText {
 public:
  static std::string ToPretty(const OrderedJson& value);
  static std::string ToCompact(const OrderedJson& value);
  // A single-precision real as a JSON number that prints in its shortest form.
  static double Real(float value);
  // True for an integer that fits a signed 32-bit field (what the save files hold).
  static bool IsInt32(const OrderedJson& value);
  // Parses without throwing; nothing (and the parser's message in `error`) on bad text.
  static std::optional<OrderedJson> Parse(const std::string& text, std::string* error = nullptr);
};

}  // namespace engine
