/*
 * Turns reals and parameter texts into the strings that get reported. The three functions are
 * independent and keep no state; clipping walks UTF-8 bytes while counting UTF-16 units.
 */
#include "analytics/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tovax::HyperCasual {
namespace {

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray continuation bytes).
std::size_t SequenceLength(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

std::string FormatF18(double value) {
  // The largest double has 309 digits before the point, so sign, point, 18 decimals and terminator
  // fit.
  char text[400];
  std::snprintf(text, sizeof text, "%.18f", value);
  return text;
}

std::string FormatDefaultReal(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char digits[64];
  // Shortest round-trip digits in exponent form: d.ddde±x
  auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::scientific);
  std::string scientific(digits, result.ptr);
  std::size_t e = scientific.find('e');
  int exponent = std::atoi(scientific.c_str() + e + 1);
  // The exponent picks the form: 1.5e-6 gives "1.5E-06" and 1e15 gives "1E+15", while 0.000015,
  // with exponent -5, stays fixed. The power is padded to at least two digits.
  if (exponent >= 15 || exponent < -5) {
    std::string mantissa = scientific.substr(0, e);
    char sign = exponent < 0 ? '-' : '+';
    char power[16];
    std::snprintf(power, sizeof power, "%02d", std::abs(exponent));
    return mantissa + "E" + sign + power;
  }
  result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
  return std::string(digits, result.ptr);
}

std::string ClipParamText(const std::optional<std::string>& value) {
  if (!value) return "";
  const std::string& text = *value;
  std::size_t units = 0;
  std::size_t byte = 0;
  while (byte < text.size()) {
    std::size_t length = SequenceLength(static_cast<unsigned char>(text[byte]));
    std::size_t needed = length == 4 ? 2 : 1;  // characters beyond the basic plane take two units
    // Stops before a character that would pass the limit: after 98 units, one needing two is
    // dropped and the result has 98.
    if (units + needed > kMaxParamTextUnits) break;
    units += needed;
    byte += length;
  }
  // A sequence cut short at the end of the text can carry byte past its size; the text is then
  // returned whole.
  return byte >= text.size() ? text : text.substr(0, byte);
}

}  // namespace Tovax::HyperCasual
