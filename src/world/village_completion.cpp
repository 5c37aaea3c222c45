#include "world/village_completion.h"

#include <cmath>
#include <cstdio>

#include "platform/log/log.h"
#include "platform/loop/time.h"
#include "platform/scene/registry.h"
#include "platform/storage/key_value_store.h"
#include "world/area.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/village_texts.h"
#include "world/world_manager.h"

VillageSummary VillageCompletion::Summarize(const WorldManager& manager) {
  VillageSummary summary;
  if (manager.stage) {
    for (engine::Transform* child : manager.stage->children()) {
      const Area* area = child->gameObject().GetComponent<Area>();
      if (!area) continue;
      if (const House* house = area->GetHouse()) {
        ++summary.housesTotal;
        if (house->GetCurrentHp() <= 0) ++summary.houses;
      }
      if (const CraftTask* craft = area->craftTask.get()) {
        ++summary.craftsTotal;
        if (craft->GetCurrentStep() >= craft->StepCount()) ++summary.crafts;
      }
    }
  }
  if (manager.world) {
    for (engine::Transform* child : manager.world->children()) {
      const Chunk* chunk = child->gameObject().GetComponent<Chunk>();
      if (!chunk) continue;
      ++summary.chunksTotal;
      if (chunk->IsUnlocked()) ++summary.chunks;
    }
  }
  return summary;
}

std::string VillageCompletion::FormatPlayTime(double seconds) {
  const long long total = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

std::string VillageCompletion::SummaryText(const VillageSummary& s, double playSeconds) {
  auto fraction = [](int done, int total) { return std::to_string(done) + "/" + std::to_string(total); };
  return VillageTexts::PlayTime() + "  " + FormatPlayTime(playSeconds) + "\n" + VillageTexts::Houses() +
         "  " + fraction(s.houses, s.housesTotal) + "\n" + VillageTexts::Chunks() + "  " +
         fraction(s.chunks, s.chunksTotal) + "\n" + VillageTexts::Crafts() + "  " +
         fraction(s.crafts, s.craftsTotal);
}

void VillageCompletion::Start() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  playSeconds_ = std::max(0, store.GetInt(kPlaySecondsKey, 0));
  shown_ = store.GetInt(kShownKey, 0) != 0;
  if (panel) panel->SetActive(false);
  if (WorldManager* manager = WorldManager::Instance.get()) {
    expAdded_ = manager->OnAddExp.Subscribe([self = engine::Ref<VillageCompletion>(this)](int, bool isFlag) {
      if (self && isFlag) self->CheckComplete();
    });
  }
  // A run that ended between the last house's fall and the panel shows it at the next start.
  CheckComplete();
  if (showIn_ > 0) showIn_ = 1;
}

void VillageCompletion::CheckComplete() {
  WorldManager* manager = WorldManager::Instance.get();
  if (shown_ || showIn_ >= 0 || !manager || !Summarize(*manager).Complete()) return;
  showIn_ = showDelaySeconds;
}

void VillageCompletion::Update() {
  const double dt = engine::Time::deltaTime();
  playSeconds_ += dt;
  sinceSaved_ += dt;
  if (sinceSaved_ >= kPlayTimeSaveSeconds) SavePlayTime();
  if (showIn_ < 0) return;
  showIn_ -= dt;
  if (showIn_ <= 0) Show();
}

void VillageCompletion::SavePlayTime() {
  sinceSaved_ = 0;
  engine::KeyValueStore::Default().SetInt(kPlaySecondsKey, static_cast<int>(std::min(playSeconds_, 2.0e9)));
}

void VillageCompletion::OnApplicationPause(bool paused) {
  if (paused) SavePlayTime();
}

void VillageCompletion::OnDestroy() {
  SavePlayTime();
}

void VillageCompletion::Show() {
  showIn_ = -1;
  shown_ = true;
  WorldManager* manager = WorldManager::Instance.get();
  const VillageSummary summary = manager ? Summarize(*manager) : VillageSummary{};
  engine::KeyValueStore::Default().SetInt(kShownKey, 1);
  SavePlayTime();
  if (titleText) titleText->SetText(VillageTexts::CompleteTitle());
  if (summaryText) summaryText->SetText(SummaryText(summary, playSeconds_));
  if (hintText) hintText->SetText(VillageTexts::TapToContinue());
  if (panel) panel->SetActive(true);
  engine::Log::Info("village complete after " + FormatPlayTime(playSeconds_));
}

void VillageCompletion::Dismiss() {
  if (panel) panel->SetActive(false);
}

void VillageCompletion::OnPointerClick(engine::PointerEventData&) {
  Dismiss();
}

VILLAGE_COMPONENT(VillageCompletion, fields) {
  fields.Field("panel", &VillageCompletion::panel)
      .Field("titleText", &VillageCompletion::titleText)
      .Field("summaryText", &VillageCompletion::summaryText)
      .Field("hintText", &VillageCompletion::hintText)
      .Field("showDelaySeconds", &VillageCompletion::showDelaySeconds);
}
