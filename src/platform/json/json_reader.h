#pragma once
// A quick reader for the plain JSON that scene, template and table files hold: it builds the same document
// the full parser (nlohmann::json::parse) would, in a single pass without its token copies. It declines
// anything it does not handle exactly as the full parser does (text outside ASCII, \u escapes, a byte order
// mark) and every problem (bad syntax, numbers beyond double range, NUL bytes, nesting deeper than
// JsonText::kMaxNesting): the caller then parses with the full parser, which names the problem.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace engine {

class JsonReader {
 public:
  static std::optional<nlohmann::json> TryParse(std::string_view text);
};

}  // namespace engine
