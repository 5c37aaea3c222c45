#pragma once
// Number and text forms the kit reports: reals with exactly 18 decimals ("F18"), reals in their
// default shortest form, and parameter texts clipped to 99 UTF-16 code units.
#include <optional>
#include <string>

namespace Tovax::HyperCasual {

// Fixed-point with exactly 18 digits after the separator: 0.5 → "0.500000000000000000".
std::string FormatF18(double value);
// The shortest text that reads back as the same real; exponent form ("1E-05", "1E+15") outside
// 1e-5 .. 1e15, as the platform's default real format does.
std::string FormatDefaultReal(double value);
// A parameter's text value: none becomes empty; 99 or more UTF-16 code units are cut to the first 99
// (a character that needs two units is not split: it is left out whole).
std::string ClipParamText(const std::optional<std::string>& value);

constexpr std::size_t kMaxParamTextUnits = 99;

}  // namespace Tovax::HyperCasual
