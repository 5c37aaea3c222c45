#pragma once
// Text that came from outside (file contents, paths, arguments) shown on a terminal or in a log:
// bytes that are not valid UTF-8 are written as \xNN, so a message never hands a terminal raw bytes.
#include <string>
#include <string_view>

namespace engine {

class Utf8Text {
 public:
  // True when `text` is valid UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
  static bool Valid(std::string_view text);
  // `text` with every byte that is not part of a valid UTF-8 sequence written as \xNN (the backslash
  // itself stays as it is). Valid text comes back unchanged.
  static std::string Escaped(std::string_view text);
};

}  // namespace engine
