/*
 * Copies an SDK attribution report into the kit's own record and renders that record as text for
 * the log, one line per member.
 */
#include "analytics/attribution_info.h"

#include "analytics/number_text.h"

namespace Tovax::HyperCasual {

// Overwrites every member, so nothing from an earlier report survives a second call.
void AttributionInfo::Fill(const engine::attribution::AttributionData& attribution) {
  AdId = attribution.adid;
  Network = attribution.network;
  AdGroup = attribution.adgroup;
  Campaign = attribution.campaign;
  Creative = attribution.creative;
  ClickLabel = attribution.clickLabel;
  TrackerName = attribution.trackerName;
  TrackerToken = attribution.trackerToken;
  CostType = attribution.costType;
  CostAmount = attribution.costAmount;
  CostCurrency = attribution.costCurrency;
}

// CostAmount is the one optional member: when absent it is printed as 0, so the text cannot tell a
// missing cost from a zero one. The other members print as they are, and an empty one still gets
// its labelled line.
std::string AttributionInfo::ToString() const {
  return std::string("[AttributeionInfo]\n") + AttributionLine("AdId", AdId) +
         AttributionLine("Network", Network) + AttributionLine("AdGroup", AdGroup) +
         AttributionLine("Campaign", Campaign) + AttributionLine("Creative", Creative) +
         AttributionLine("ClickLabel", ClickLabel) + AttributionLine("TrackerName", TrackerName) +
         AttributionLine("TrackerToken", TrackerToken) + AttributionLine("CostType", CostType) +
         AttributionLine("CostAmount", FormatDefaultReal(CostAmount.value_or(0))) +
         AttributionLine("CostCurrency", CostCurrency);
}

std::string AttributionLine(const char* label, const std::string& value) {
  return std::string("\t") + label + ": " + value + "\n";
}

}  // namespace Tovax::HyperCasual
