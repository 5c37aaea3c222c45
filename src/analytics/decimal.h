#pragma once
// A decimal number as in-app stores report prices: digits and a scale, so "1.50" keeps its two places.
#include <cstdint>
#include <optional>
#include <string>

namespace Tovax::HyperCasual {

struct Decimal {
  std::int64_t unscaled = 0;  // 150 for 1.50
  int scale = 0;              // digits after the separator: 2 for 1.50

  // "-12.340" and the like; none for anything else.
  static std::optional<Decimal> Parse(const std::string& text);
  double ToDouble() const;
  // The default text form: the digits with `scale` places, "1.50".
  std::string ToString() const;
};

}  // namespace Tovax::HyperCasual
