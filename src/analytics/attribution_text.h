#pragma once
// The lines of an attribution's text form: "\t<label>: <value>\n".
#include <optional>
#include <string>

namespace Tovax::HyperCasual {

constexpr const char* kAttributionHeading = "[AttributeionInfo]\n";

inline std::string AttributionLine(const char* label, const std::string& value) {
  return std::string("\t") + label + ": " + value + "\n";
}

std::string CostAmountText(const std::optional<double>& amount);

}  // namespace Tovax::HyperCasual
