#pragma once
// The install attribution the service reported, as both attribution wrappers keep it, and its text form for
// the log: "[AttributeionInfo]" and one "\t<label>: <value>" line per member.
#include <optional>
#include <string>

#include "platform/attribution/attribution_types.h"

namespace Tovax::HyperCasual {

class AttributionInfo {
 public:
  std::string AdId;
  std::string Network;
  std::string AdGroup;
  std::string Campaign;
  std::string Creative;
  std::string ClickLabel;
  std::string TrackerName;
  std::string TrackerToken;
  std::string CostType;
  std::optional<double> CostAmount;
  std::string CostCurrency;

  // Takes what the SDK reported.
  void Fill(const engine::attribution::AttributionData& attribution);
  std::string ToString() const;
};

// One line of the text form.
std::string AttributionLine(const char* label, const std::string& value);

}  // namespace Tovax::HyperCasual
