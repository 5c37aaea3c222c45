#include "guidance/hint_line.h"

#include "guidance/board_contact.h"
#include "guidance/player_lookup.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "resources/inventory_manager.h"
#include "settings/text_table.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"

VILLAGE_COMPONENT(HintLine, fields) {
  fields.Field("line", &HintLine::line)
      .Field("text", &HintLine::text)
      .Field("guardedHouseDistance", &HintLine::guardedHouseDistance, engine::fieldchecks::Between(0, 1000));
}

namespace {

constexpr double kHouseSearchSeconds = 2.0;

std::string NeedText(CropType kind, int count) {
  return TrFormat("hint.need",
                  {{"count", std::to_string(count)}, {"resource", Tr("resource." + CropTypeName(kind))}});
}

int Carried(CropType kind) {
  InventoryManager* inventory = InventoryManager::Instance.get();
  return inventory ? inventory->GetResourcesAmount(kind) : 0;
}

}  // namespace

void HintLine::Update() {
  hint_ = CurrentHint();
  if (engine::UIText* shown = text.get()) shown->SetText(hint_);
  if (engine::GameObject* shownLine = line.get())
    if (shownLine->activeSelf() == hint_.empty()) shownLine->SetActive(!hint_.empty());
}

std::string HintLine::CurrentHint() {
  engine::Transform* player = FindPlayer();
  if (!player) return "";
  if (!contact_) {
    BoardContact* found = player->gameObject().GetComponent<BoardContact>();
    contact_.Reset(found ? found : &player->gameObject().AddComponent<BoardContact>());
  }
  std::string board = BoardHint();
  if (!board.empty()) return board;
  return GuardedHouseHint(player->position());
}

std::string HintLine::GuardedHouseHint(const engine::Vector3& player) {
  const double now = engine::Time::unscaledTime();
  if (now - housesFoundAt_ >= kHouseSearchSeconds) {
    housesFoundAt_ = now;
    houses_.clear();
    for (House* house : engine::Engine::Current().scene().FindObjectsOfType<House>())
      houses_.emplace_back(house);
  }
  for (const engine::Ref<House>& ref : houses_) {
    House* house = ref.get();
    if (!house || !house->popup || !house->popup->activeInHierarchy()) continue;
    engine::Vector3 offset = house->transform().position() - player;
    offset.y = 0;
    if (engine::math::Magnitude(offset) <= guardedHouseDistance) return Tr("hint.earnExp");
  }
  return "";
}

std::string HintLine::BoardHint() {
  BoardContact* contact = contact_.get();
  if (!contact) return "";
  if (Chunk* chunk = contact->chunk()) {
    if (chunk->IsUnlocked() || chunk->GetCurrentPrice() <= 0 || Carried(chunk->cropType) > 0) return "";
    return NeedText(chunk->cropType, chunk->GetCurrentPrice());
  }
  if (CraftTask* craft = contact->craft()) {
    if (craft->GetCurrentStep() >= craft->StepCount() || craft->GetCurrentResource() <= 0 ||
        Carried(craft->cropType) > 0)
      return "";
    return NeedText(craft->cropType, craft->GetCurrentResource());
  }
  return "";
}
