/*
 * Turns the world record into JSON text and back, so that one bad entry does not cost the rest of
 * the file. Read gives up only when the text is not a JSON object; after that each key has a
 * helper that puts its values, validity flags and problem lines into the same ReadResult. ToText
 * builds the whole document, and Save hands that text to the saver.
 */
#include "world/world_data_file.h"

#include "platform/json/json_text.h"
#include "platform/storage/file_saver.h"

namespace {

using engine::OrderedJson;

// The list at `key`, or null with a problem noted when it is missing or not a list.
const OrderedJson* ListAt(const OrderedJson& document, const char* key, std::vector<std::string>& problems) {
  // On null the callers return at once, so a missing list and a list of the wrong kind both leave
  // the values and their flags empty. The pointer returned otherwise refers into the document and
  // must not outlive it.
  if (!document.contains(key)) {
    problems.push_back(std::string("\"") + key + "\" is missing");
    return nullptr;
  }
  const OrderedJson& list = document[key];
  if (!list.is_array()) {
    problems.push_back(std::string("\"") + key + "\" is not a list");
    return nullptr;
  }
  return &list;
}

// The values and their flags grow together, one of each per element. For chunkPrices [10, "x", 30]
// the values become 10, 0, 30, the flags true, false, true, and the problem names chunkPrices[1].
void ReadIntList(const OrderedJson& document, const char* key, std::vector<std::int32_t>& out,
                 std::vector<bool>& valid, std::vector<std::string>& problems) {
  const OrderedJson* list = ListAt(document, key, problems);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    bool ok = engine::JsonText::IsInt32((*list)[i]);
    if (!ok) problems.push_back(std::string(key) + "[" + std::to_string(i) + "] is not an integer");
    // The 0 is a placeholder that holds the position. Leaving a bad element out would shift all
    // later values onto the wrong chunk or house.
    out.push_back(ok ? (*list)[i].get<std::int32_t>() : 0);
    valid.push_back(ok);
  }
}

void ReadCraftList(const OrderedJson& document, WorldDataFile::ReadResult& result) {
  const OrderedJson* list = ListAt(document, "craftTask", result.problems);
  if (!list) return;
  for (size_t i = 0; i < list->size(); ++i) {
    const OrderedJson& entry = (*list)[i];
    // The order matters: the entry must be an object with both keys before their values are looked
    // at.
    bool ok = entry.is_object() && entry.contains("initialResource") && entry.contains("currentStep") &&
              engine::JsonText::IsInt32(entry["initialResource"]) &&
              engine::JsonText::IsInt32(entry["currentStep"]);
    if (!ok)
      result.problems.push_back("craftTask[" + std::to_string(i) +
                                "] is not an object of integer initialResource and currentStep");
    // The two numbers stand or fall together: with an initialResource of 50 and a currentStep of
    // "a", the entry becomes 0 and 0 and is marked invalid, but keeps its place in the list.
    result.data.craftTask.emplace_back(ok ? entry["initialResource"].get<std::int32_t>() : 0,
                                       ok ? entry["currentStep"].get<std::int32_t>() : 0);
    result.craftTaskValid.push_back(ok);
  }
}

// Writes to `out` only on success, so a failed read leaves the record's initial value there. The
// result becomes the key's validity flag.
bool ReadInt(const OrderedJson& document, const char* key, std::int32_t& out,
             std::vector<std::string>& problems) {
  if (!document.contains(key)) {
    problems.push_back(std::string("\"") + key + "\" is missing");
    return false;
  }
  if (!engine::JsonText::IsInt32(document[key])) {
    problems.push_back(std::string("\"") + key + "\" is not an integer");
    return false;
  }
  out = document[key].get<std::int32_t>();
  return true;
}

// purchasedAnimal is optional; elements that are not {cropType, count} pairs are dropped.
void ReadPurchasedAnimals(const OrderedJson& document, WorldDataFile::ReadResult& result) {
  if (!document.contains("purchasedAnimal")) return;
  const OrderedJson& list = document["purchasedAnimal"];
  if (!list.is_array()) {
    result.problems.push_back("\"purchasedAnimal\" is not a list");
    return;
  }
  for (size_t i = 0; i < list.size(); ++i) {
    const OrderedJson& entry = list[i];
    if (entry.is_object() && entry.contains("cropType") && entry.contains("count") &&
        engine::JsonText::IsInt32(entry["cropType"]) && engine::JsonText::IsInt32(entry["count"])) {
      // Kept elements close up here, as no scene position depends on their index. After a dropped
      // element, the index in a problem line is that of the file's list, not of the list read.
      result.data.purchasedAnimal.push_back(
          {static_cast<CropType>(entry["cropType"].get<std::int32_t>()), entry["count"].get<std::int32_t>()});
    } else {
      result.problems.push_back("purchasedAnimal[" + std::to_string(i) +
                                "] is not a pair of cropType and count");
    }
  }
}

}  // namespace

// The order of the assignments to `document` is the order of the keys in the file, since
// OrderedJson keeps insertion order.
std::string WorldDataFile::ToText(const WorldData& data) {
  OrderedJson crafts = OrderedJson::array();
  for (const auto& craft : data.craftTask) {
    OrderedJson entry;
    entry["initialResource"] = craft.InitialResource();
    entry["currentStep"] = craft.CurrentStep();
    crafts.push_back(std::move(entry));
  }
  OrderedJson animals = OrderedJson::array();
  for (const auto& animal : data.purchasedAnimal) {
    OrderedJson entry;
    entry["cropType"] = static_cast<std::int32_t>(animal.cropType);
    entry["count"] = animal.count;
    animals.push_back(std::move(entry));
  }
  OrderedJson document;
  document["chunkPrices"] = data.chunkPrices;
  document["craftTask"] = std::move(crafts);
  document["houseHp"] = data.houseHp;
  document["coin"] = data.coin;
  document["level"] = data.level;
  document["exp"] = data.exp;
  document["purchasedAnimal"] = std::move(animals);
  return engine::JsonText::ToPretty(document);
}

// Both early returns leave `parsed` false and the record at its initial values, with the reason in
// `problems`.
WorldDataFile::ReadResult WorldDataFile::Read(const std::string& text) {
  ReadResult result;
  std::string parseError;
  std::optional<OrderedJson> document = engine::JsonText::Parse(text, &parseError);
  if (!document) {
    result.problems.push_back("not valid JSON (" + parseError + ")");
    return result;
  }
  if (!document->is_object()) {
    result.problems.push_back("the text is not a JSON object");
    return result;
  }
  // Says only that there is an object to read from. Single keys can still fail below, so a caller
  // must look at the validity flags as well.
  result.parsed = true;
  ReadIntList(*document, "chunkPrices", result.data.chunkPrices, result.chunkPriceValid, result.problems);
  ReadCraftList(*document, result);
  ReadIntList(*document, "houseHp", result.data.houseHp, result.houseHpValid, result.problems);
  result.levelValid = ReadInt(*document, "level", result.data.level, result.problems);
  result.expValid = ReadInt(*document, "exp", result.data.exp, result.problems);
  ReadPurchasedAnimals(*document, result);
  return result;
}

bool WorldDataFile::Save(const std::string& path, const WorldData& data) {
  // The text is complete before it is submitted, so later changes to `data` cannot reach this
  // save.
  return engine::FileSaver::Default().Submit(path, ToText(data));
}
