#pragma once
// Checks of numeric flags that CLI11's own number checks let through: NaN and infinity parse as numbers
// and pass PositiveNumber and Range, so these refuse anything but a finite number in range.
#include <CLI/CLI.hpp>

#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

// A finite number above `low` and at most `high`, named `unit` in the message ("seconds", "minutes").
inline CLI::Validator FiniteAbove(double low, double high, const std::string& unit) {
  return CLI::Validator(
      [=](std::string& text) -> std::string {
        char* end = nullptr;
        const double value = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != '\0' || !std::isfinite(value) || value <= low || value > high)
          return "must be a number of " + unit + " above " + CLI::detail::to_string(low) + " and at most " +
                 CLI::detail::to_string(high) + ", got " + text;
        return "";
      },
      unit);
}

}  // namespace app
