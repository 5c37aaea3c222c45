/*
 * Turns the inventory into JSON text and back, repairing what it can on the way in. Load reads and
 * parses the file, then hands the document to ReadInventory, which drops, clamps or merges odd
 * entries and describes the first trouble in a string. A non-empty string tells Load that the
 * result differs from the file, so it keeps the old file aside and then saves the repaired list.
 * That order matters, since the save replaces the file at the same path.
 */
#include "resources/inventory_file.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "platform/core/saturating.h"
#include "platform/json/json_text.h"
#include "platform/storage/file_io.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/safe_file.h"
#include "platform/storage/save_recovery.h"

namespace {

using engine::OrderedJson;

// Applied on reading only; ToText writes amounts as they stand.
constexpr std::int32_t kMaxAmount = 1'000'000'000;

// Both fields must be present and fit 32 bits before they are converted. The kind is cast without
// a range test here; ReadInventory does that.
std::optional<InventoryItem> ReadItem(const OrderedJson& entry) {
  if (!entry.is_object() || !entry.contains("cropType") || !entry.contains("amount")) return std::nullopt;
  if (!engine::JsonText::IsInt32(entry["cropType"]) || !engine::JsonText::IsInt32(entry["amount"]))
    return std::nullopt;
  return InventoryItem(static_cast<CropType>(entry["cropType"].get<std::int32_t>()),
                       entry["amount"].get<std::int32_t>());
}

// Reads what can be read; `problem` names the first thing that could not.
Inventory ReadInventory(const OrderedJson& document, std::string& problem) {
  Inventory inventory;
  if (!document.is_object()) {
    problem = "the text is not a JSON object";
    return inventory;
  }
  // A missing list counts as an empty inventory and not as a problem, so Load leaves such a file
  // untouched.
  if (!document.contains("items")) return inventory;
  const OrderedJson& items = document["items"];
  if (!items.is_array()) {
    problem = "\"items\" is not a list";
    return inventory;
  }
  for (size_t i = 0; i < items.size(); ++i) {
    std::optional<InventoryItem> item = ReadItem(items[i]);
    if (!item) {
      if (problem.empty())
        problem = "items[" + std::to_string(i) + "] is not an entry of integer cropType and amount";
      continue;
    }
    const std::string place = "items[" + std::to_string(i) + "]";
    // Amounts outside 0 .. kMaxAmount are no game anyone played: clamped, and the file kept aside.
    if (item->amount < 0 || item->amount > kMaxAmount) {
      // For example, -5 becomes 0 and 1,500,000,000 becomes 1,000,000,000. Clamping before the
      // merge below means that both addends are already in range.
      const std::int32_t clamped = std::clamp(item->amount, 0, kMaxAmount);
      if (problem.empty())
        problem = place + ".amount " + std::to_string(item->amount) + " is outside 0 to " +
                  std::to_string(kMaxAmount) + "; it becomes " + std::to_string(clamped);
      item->amount = clamped;
    }
    const auto kind = static_cast<std::int32_t>(item->cropType);
    // Relies on the kinds being numbered from Coin to Hamburger without gaps. A kind added after
    // Hamburger would be dropped here until the upper bound is moved.
    if (kind < static_cast<std::int32_t>(CropType::Coin) ||
        kind > static_cast<std::int32_t>(CropType::Hamburger)) {
      if (problem.empty()) problem = place + " has the unknown cropType " + std::to_string(kind);
      continue;
    }
    // One entry per kind: a repeated kind is added to its first entry, so nothing owned is lost.
    auto first = std::find_if(inventory.items.begin(), inventory.items.end(),
                              [&](const auto& held) { return held->cropType == item->cropType; });
    // The sum is capped as well: 700,000,000 and 600,000,000 of one kind end as 1,000,000,000.
    if (first != inventory.items.end()) {
      if (problem.empty()) problem = place + " repeats cropType " + std::to_string(kind);
      (*first)->amount = std::min(engine::SaturatingAdd((*first)->amount, item->amount), kMaxAmount);
      continue;
    }
    inventory.items.push_back(std::make_shared<InventoryItem>(*item));
  }
  return inventory;
}

// Also true for an empty string, where the search finds nothing either.
bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

// Entries are written in list order, and ReadInventory appends them in file order, so the order of
// first credit survives a restart.
std::string InventoryFile::ToText(const Inventory& inventory) {
  OrderedJson items = OrderedJson::array();
  for (const auto& item : inventory.items) {
    OrderedJson entry;
    entry["cropType"] = static_cast<std::int32_t>(item->cropType);
    entry["amount"] = item->amount;
    items.push_back(std::move(entry));
  }
  OrderedJson document;
  document["items"] = std::move(items);
  return engine::JsonText::ToPretty(document);
}

bool InventoryFile::Save(const std::string& path, const Inventory& inventory) {
  return engine::FileSaver::Default().Submit(path, ToText(inventory));
}

Inventory InventoryFile::Load(const std::string& path) {
  engine::SafeFile::Read read = engine::SafeFile::ReadRegular(path, engine::SafeFile::kMaxSaveBytes);
  // Tested before the text, because a missing file is a normal first start with nothing to keep
  // aside.
  if (read.missing) {
    Inventory fresh;
    Save(path, fresh);
    return fresh;
  }
  std::optional<std::string>& text = read.text;
  if (!text) {
    engine::SaveRecovery::KeepAside(path,
                                    "cannot read the inventory (it " + read.problem + "); starting empty");
    Inventory fresh;
    Save(path, fresh);
    return fresh;
  }
  // Has to precede parsing: blank text is not valid JSON and would otherwise be kept aside and
  // replaced.
  if (IsBlank(*text)) return Inventory();
  std::string parseError;
  std::optional<OrderedJson> document = engine::JsonText::Parse(*text, &parseError);
  if (!document) {
    engine::SaveRecovery::KeepAside(path,
                                    "the inventory is not valid JSON (" + parseError + "); starting empty");
    Inventory fresh;
    Save(path, fresh);
    return fresh;
  }
  std::string problem;
  Inventory inventory = ReadInventory(*document, problem);
  if (!problem.empty()) {
    engine::SaveRecovery::KeepAside(
        path, problem + "; keeping the " + std::to_string(inventory.items.size()) + " readable entries");
    // The result of the save is not passed on; the caller gets the repaired inventory even if
    // saving fails.
    Save(path, inventory);
  }
  return inventory;
}
