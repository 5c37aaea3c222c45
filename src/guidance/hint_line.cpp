/*
 * Works out one hint each frame, writes it to the text and keeps the line object active only while
 * the hint is not empty. The sources are asked in a fixed order (guarded house, board, level-up)
 * and the first non-empty answer wins. The board contact, the goal guide and the houses are found
 * by search and kept in references between frames. The board hint reads the contact component on
 * the player, so CurrentHint sees to it that one is there before asking.
 */
#include "guidance/hint_line.h"

#include "guidance/board_contact.h"
#include "guidance/goal_guide.h"
#include "guidance/level_progress.h"
#include "guidance/player_lookup.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "resources/inventory_manager.h"
#include "settings/text_table.h"
#include "village/upgrade_board.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"

VILLAGE_COMPONENT(HintLine, fields) {
  fields.Field("line", &HintLine::line)
      .Field("text", &HintLine::text)
      .Field("guardedHouseDistance", &HintLine::guardedHouseDistance, engine::fieldchecks::Between(0, 1000));
}

namespace {

// Real seconds between searches of the whole scene for houses; one that appears in between may go
// unnoticed that long.
constexpr double kHouseSearchSeconds = 2.0;

// How many are missing, and where that kind comes from (the arrow leads there).
std::string NeedText(CropType kind, int count) {
  return TrFormat("hint.need",
                  {{"count", std::to_string(count)}, {"resource", Tr("resource." + CropTypeName(kind))}}) +
         "\n" + Tr("hint.source." + CropTypeName(kind));
}

// Without an inventory this counts as carrying nothing, so a board still shows its need.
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
  // A contact already on the player is reused; a new one is added only when there is none.
  if (!contact_) {
    BoardContact* found = player->gameObject().GetComponent<BoardContact>();
    contact_.Reset(found ? found : &player->gameObject().AddComponent<BoardContact>());
  }
  // The guarded house first: it is what holds the level back.
  std::string house = GuardedHouseHint(player->position());
  if (!house.empty()) return house;
  std::string board = BoardHint();
  if (!board.empty()) return board;
  return LevelUpHint();
}

// A full bar does nothing by itself: the level rises when the old house comes down.
std::string HintLine::LevelUpHint() {
  if (!LevelProgress::Now().AwaitsHouse()) return "";
  // Searched for again on each call until a guide is found. The hint then waits until the guide's
  // own goal is to strike a house, so that text and arrow agree.
  if (!guide_) guide_.Reset(engine::Engine::Current().scene().FindObjectOfType<GoalGuide>());
  const GoalGuide* guide = guide_.get();
  if (!guide || !guide->goal() || guide->goal()->kind != play::GoalKind::StrikeHouse) return "";
  return Tr("hint.smashHouse");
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
    // Height is left out: only the distance along the ground counts.
    offset.y = 0;
    if (engine::math::Magnitude(offset) <= guardedHouseDistance) return Tr("hint.earnExp");
  }
  return "";
}

std::string HintLine::BoardHint() {
  BoardContact* contact = contact_.get();
  engine::GameObject* board = contact ? contact->board() : nullptr;
  if (!board) return "";
  // Silent as soon as the player carries any of the kind: with 5 owed and 0 carried it asks for 5,
  // with 1 carried it says nothing.
  auto need = [](CropType kind, int owed) {
    return owed > 0 && Carried(kind) <= 0 ? NeedText(kind, owed) : "";
  };
  // The first owner found above the board settles the answer, even an empty one: an unlocked chunk
  // ends the search here.
  if (Chunk* chunk = board->GetComponentInParent<Chunk>())
    return chunk->IsUnlocked() ? "" : need(chunk->cropType, chunk->GetCurrentPrice());
  // The step is checked before the resource is read, so a craft with all its steps done asks for
  // nothing.
  if (CraftTask* craft = board->GetComponentInParent<CraftTask>())
    return craft->GetCurrentStep() >= craft->StepCount() ? ""
                                                         : need(craft->cropType, craft->GetCurrentResource());
  if (PurchaseAnimal* pen = board->GetComponentInParent<PurchaseAnimal>())
    return pen->IsUnlocked() ? "" : need(CropType::Coin, pen->GetCurrentPrice());
  if (UpgradeBoard* upgrade = board->GetComponentInParent<UpgradeBoard>())
    return upgrade->IsMaxed() ? "" : need(CropType::Coin, upgrade->GetCurrentPrice());
  return "";
}
