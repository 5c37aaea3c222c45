#include "analytics/decimal.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace Tovax::HyperCasual {

std::optional<Decimal> Decimal::Parse(const std::string& text) {
  Decimal result;
  std::size_t i = 0;
  bool negative = i < text.size() && text[i] == '-';
  if (negative) ++i;
  bool digits = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c == '.' && !point) {
      point = true;
      continue;
    }
    // The bound leaves room for one more digit: 922337203685477579 * 10 + 9 still fits in 64 bits.
    // A second point fails the digit test and is refused too.
    if (!std::isdigit(static_cast<unsigned char>(c)) || result.unscaled > (INT64_MAX - 9) / 10)
      return std::nullopt;
    result.unscaled = result.unscaled * 10 + (c - '0');
    if (point) ++result.scale;
    digits = true;
  }
  if (!digits) return std::nullopt;
  if (negative) result.unscaled = -result.unscaled;
  return result;
}

double Decimal::ToDouble() const {
  return std::strtod(ToString().c_str(), nullptr);
}

std::string Decimal::ToString() const {
  // Negating as unsigned also works for the smallest 64-bit value, which has no positive
  // counterpart.
  std::uint64_t magnitude =
      unscaled < 0 ? 0 - static_cast<std::uint64_t>(unscaled) : static_cast<std::uint64_t>(unscaled);
  std::string digits = std::to_string(magnitude);
  std::size_t places = scale > 0 ? static_cast<std::size_t>(scale) : 0;
  // Pads so that a digit stays before the point: 5 with scale 2 becomes "005", then "0.05".
  if (digits.size() <= places) digits = std::string(places + 1 - digits.size(), '0') + digits;
  std::string text = digits.substr(0, digits.size() - places);
  if (places > 0) text += "." + digits.substr(digits.size() - places);
  return unscaled < 0 ? "-" + text : text;
}

}  // namespace Tovax::HyperCasual
