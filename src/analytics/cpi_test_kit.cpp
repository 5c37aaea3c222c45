/*
 * Keeps a small play record and drives two services from it: the attribution wrapper and the
 * analytics queue. The public entry points go through EnsureStarted, which loads or creates the
 * record before either service starts, so the level methods can read the record without checking
 * it. Frame updates add play time in memory; level reports, pausing and quitting write it to the
 * store. After a release the record goes on being kept, but nothing is reported from here.
 */
#include "analytics/cpi_test_kit.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/game_object.h"
#include "platform/scene/registry.h"
#include "platform/storage/key_value_store.h"

namespace Tovax::HyperCasual {

std::string CpiTestKit::SaveData::ToJson() const {
  nlohmann::ordered_json json{{"totalPlayTime", totalPlayTime}, {"levelIndex", levelIndex}};
  return json.dump();
}

// A missing member keeps its zero default, so "{}" is a valid record, while a member of the wrong
// type rejects the whole text. For example, a levelIndex of 3.0 is refused because it is not
// stored as an integer.
std::optional<CpiTestKit::SaveData> CpiTestKit::SaveData::FromJson(const std::string& text,
                                                                   std::string* error) {
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return std::nullopt;
  };
  // The false turns parse exceptions off; bad text comes back as a discarded value instead.
  nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (json.is_discarded() || !json.is_object()) return fail("not a JSON object");
  SaveData data;
  if (auto found = json.find("totalPlayTime"); found != json.end()) {
    if (!found->is_number()) return fail("\"totalPlayTime\" is not a number");
    data.totalPlayTime = found->get<double>();
  }
  if (auto found = json.find("levelIndex"); found != json.end()) {
    if (!found->is_number_integer()) return fail("\"levelIndex\" is not an integer");
    data.levelIndex = found->get<std::int32_t>();
  }
  return data;
}

void CpiTestKit::EnsureStarted() {
  if (state != State::NotStarted) return;
  LoadRecord();
  // An unreadable record also leaves saveData empty and therefore counts as a first opening.
  bool firstOpen = !saveData.has_value();
  if (firstOpen) {
    saveData = SaveData{};
    // Saved at once, so the next run finds a record even if this one ends abruptly.
    Save();
  }
  state = State::Ready;
  // The queue gets a plain pointer to the wrapper, null when none is set, and is initialized
  // before the wrapper starts.
  analytics = std::make_unique<Analytics>(adjust.get());
  analytics->Initialize(firstOpen);
  if (!adjust) {
    engine::Log::Error("CpiTestKit on " + gameObject().path() +
                       ": no attribution wrapper (adjust) is set; the attribution SDK is not started");
    return;
  }
  adjust->ManualStart();
}

void CpiTestKit::LoadRecord() {
  std::string text = engine::KeyValueStore::Default().GetString(playerPrefsSaveDataKey);
  if (text.empty()) return;
  engine::Log::Info(text);
  std::string error;
  saveData = SaveData::FromJson(text, &error);
  if (!saveData)
    engine::Log::Error(std::string("CpiTestKit: the record under \"") + playerPrefsSaveDataKey +
                       "\" cannot be read (" + error + "); starting a new one");
}

void CpiTestKit::Update() {
  // Unscaled time keeps counting when game time is slowed or stopped. The cap limits what one long
  // frame can add.
  if (saveData)
    saveData->totalPlayTime += std::min(engine::Time::unscaledDeltaTime(), engine::Time::maximumDeltaTime());
  if (adjust) adjust->ManualUpdate();
  if (analytics) analytics->ManualUpdate();
}

// The flag is ignored: the record is saved both on pausing and on resuming.
void CpiTestKit::OnApplicationPause(bool) {
  Save();
}

void CpiTestKit::Save() {
  if (!saveData) return;
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  store.SetString(playerPrefsSaveDataKey, saveData->ToJson());
  store.Save();
}

void CpiTestKit::OnLevelStart() {
  EnsureStarted();
  if (adjust) adjust->OnLevelStart();
  if (analytics)
    analytics->AddEvent(Analytics::EventType::LevelStart,
                        {Analytics::Param("level_index", saveData->levelIndex),
                         Analytics::Param("total_play_time", saveData->totalPlayTime)});
  Save();
}

void CpiTestKit::OnLevelEnd(bool justLooped) {
  EnsureStarted();
  if (adjust) adjust->OnLevelEnd(justLooped);
  if (analytics)
    analytics->AddEvent(Analytics::EventType::LevelEnd,
                        {Analytics::Param("level_index", saveData->levelIndex),
                         Analytics::Param("total_play_time", saveData->totalPlayTime)});
  // Raised after the event is queued, so a level's start and end carry the same index: 0 and 0 for
  // the first level, then 1 and 1.
  saveData->levelIndex += 1;
  Save();
}

void CpiTestKit::ReleaseInnerServices(std::unique_ptr<Analytics>& analyticsOut,
                                      engine::Ref<AdjustWrapper>& adjustOut) {
  // Starting first means the caller receives a running queue. The Released state then keeps
  // EnsureStarted from building a second one.
  EnsureStarted();
  adjustOut = adjust;
  analyticsOut = std::move(analytics);
  adjust.Reset();
  state = State::Released;
}

VILLAGE_COMPONENT(CpiTestKit, fields) {
  fields.Field("adjust", &CpiTestKit::adjust);
}

}  // namespace Tovax::HyperCasual
