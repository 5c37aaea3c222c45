/*
 * Turns the text of a range option into numbers, or nullopt when any piece of it is bad.
 * ParseSeeds narrows what ParseSpan accepts, and ParseSpan leaves each side of the dash to
 * ReadNumber.
 */
#include "play/balance/balance_options.h"

#include <cmath>
#include <cstdlib>

namespace play::balance {
namespace {

bool ReadNumber(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  // strtod stops at the first character it cannot use, so the end check turns down "12x"; isfinite
  // turns down "inf" and "nan".
  return end == text.c_str() + text.size() && std::isfinite(value) && value >= 0;
}

}  // namespace

std::optional<Span> ParseSpan(const std::string& text) {
  // The dash that separates, not a sign: numbers here are never negative.
  const size_t dash = text.find('-');
  Span span;
  if (dash == std::string::npos) {
    if (!ReadNumber(text, span.low)) return std::nullopt;
    span.high = span.low;
    return span;
  }
  if (!ReadNumber(text.substr(0, dash), span.low) || !ReadNumber(text.substr(dash + 1), span.high) ||
      span.low > span.high)
    return std::nullopt;
  return span;
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> ParseSeeds(const std::string& text) {
  const std::optional<Span> span = ParseSpan(text);
  // The bound is the largest uint32_t. It has to be checked before the casts, because converting a
  // double that does not fit is undefined.
  if (!span || span->low != std::floor(span->low) || span->high != std::floor(span->high) ||
      span->high > 4294967295.0)
    return std::nullopt;
  return std::make_pair(static_cast<std::uint32_t>(span->low), static_cast<std::uint32_t>(span->high));
}

}  // namespace play::balance
