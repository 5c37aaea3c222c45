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
  // Parses without throwing; nothing (and the parser's message in `error`) on bad text, including text
  // with a ShapeProblem.
  static std::optional<OrderedJson> Parse(const std::string& text, std::string* error = nullptr);

  // Deepest nesting of lists and objects a loaded file may have; deeper text is refused before parsing,
  // so nothing that walks a document recursively can run out of stack.
  static constexpr int kMaxNesting = 256;
  // Why `text` cannot be parsed safely, or empty: a NUL byte (the parser would end the text there and
  // ignore the rest) or nesting deeper than kMaxNesting. Names the line and column.
  static std::string ShapeProblem(const std::string& text);
  // "line L, column C" of a byte offset.
  static std::string LineAndColumn(const std::string& text, size_t byte);
};

}  // namespace engine
