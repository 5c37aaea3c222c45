/*
 * Sells upgrade levels one coin at a time and keeps the player's speed or strike power in step
 * with the level bought. Start restores the saved level and price, draws the board and applies the
 * bonus; Update keeps looking for a player and for the first unlocked chunk until each is found.
 * TryUnlock takes a coin, moves the price and level on, saves them and redraws. The bonus is
 * always worked out from the player's values as first seen, so those must be captured before Apply
 * changes them.
 */
#include "village/upgrade_board.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/storage/file_saver.h"
#include "platform/storage/key_value_store.h"
#include "resources/inventory_manager.h"
#include "settings/player_settings.h"
#include "village/player.h"
#include "world/chunk.h"
#include "world/village_texts.h"

namespace {

// The instance list is not tied to one scene, so chunks belonging to other scenes are filtered out
// here.
bool AnyChunkUnlocked(const engine::Scene& scene) {
  for (const Chunk* chunk : engine::InstanceList<Chunk>::All())
    if (&chunk->gameObject().scene() == &scene && chunk->IsUnlocked()) return true;
  return false;
}

}  // namespace

// The key contains the object's path, so renaming or moving the board in the hierarchy makes it
// start again from level 0.
std::string UpgradeBoard::SaveKey(const char* what) const {
  return "UpgradeBoard." + gameObject().path() + "." + what;
}

void UpgradeBoard::Start() {
  // Must precede Show, which hides the label, price sign and patch of a closed board.
  open_ = !waitsForFirstChunk || AnyChunkUnlocked(gameObject().scene());
  Load();
  Show();
  FindPlayer();
  // The words follow a change of language in the settings.
  const engine::Ref<UpgradeBoard> self(this);
  settingsChanged_ = PlayerSettings::Current().OnChanged.Subscribe([self] {
    if (UpgradeBoard* board = self.get()) board->Show();
  });
}

void UpgradeBoard::Update() {
  // A player made from a level template appears after the scene's first frame.
  if (!haveBase_) FindPlayer();
  if (!open_) UpdateOpening();
}

// Opens with a puff of smoke once the first chunk is unlocked.
void UpgradeBoard::UpdateOpening() {
  if (!AnyChunkUnlocked(gameObject().scene())) return;
  open_ = true;
  Show();
  if (smokeParticle) smokeParticle->Play();
}

void UpgradeBoard::Load() {
  const engine::KeyValueStore& store = engine::KeyValueStore::Default();
  const int count = static_cast<int>(prices.size());
  // Saved values are fitted to the authored prices, which may have changed since. With prices 5
  // and 8, a saved level of 3 becomes 2, which is maxed and owes 0; at level 1 a saved price of 12
  // becomes 8.
  level = std::clamp(store.GetInt(SaveKey("level"), 0), 0, count);
  currentPrice = level < count ? prices[level] : 0;
  if (level < count && store.HasKey(SaveKey("price")))
    currentPrice = std::clamp(store.GetInt(SaveKey("price")), 1, prices[level]);
}

bool UpgradeBoard::FindPlayer() {
  if (!player) player.Reset(gameObject().scene().FindObjectOfType<Player>());
  if (!player) return false;
  // Captured once only. Reading the player again after Apply would take the raised value as the
  // base and compound the bonus.
  if (!haveBase_) {
    baseSpeed_ = player->moveSpeed;
    basePower_ = player->power;
    haveBase_ = true;
  }
  Apply();
  return true;
}

// Computes from the base, so repeated calls give the same result. Base speed 4 with step 0.2 at
// level 2 gives 4 × 1.4 = 5.6. Strike power rounds the whole bonus, not each level: base 2 with
// step 1.5 at level 3 adds 4.5, rounded to 5, giving 7.
void UpgradeBoard::Apply() {
  if (!player || !haveBase_) return;
  if (upgrade == Upgrade::MoveSpeed)
    player->moveSpeed = baseSpeed_ * (1.0f + step * static_cast<float>(level));
  else
    player->power = basePower_ + static_cast<std::int32_t>(std::lround(step * static_cast<float>(level)));
}

void UpgradeBoard::Show() {
  const std::string name =
      upgrade == Upgrade::MoveSpeed ? VillageTexts::UpgradeMoveSpeed() : VillageTexts::UpgradeStrikePower();
  if (text)
    text->SetText(name + " " + VillageTexts::UpgradeLevel(level + 1) + "\n" +
                  (IsMaxed() ? VillageTexts::UpgradeMaxed() : std::to_string(currentPrice)));
  if (lockedElements) lockedElements->SetActive(open_ && !IsMaxed());
  if (text) text->gameObject().SetActive(open_);
  if (engine::Transform* patch = transform().Find("Patch")) patch->gameObject().SetActive(open_);
}

// True means that a payment cannot be made: there is no inventory or no coin in it. Callers must
// read it as a refusal.
bool UpgradeBoard::TryUseResources() const {
  return !InventoryManager::Instance || InventoryManager::Instance->GetResourcesAmount(CropType::Coin) <= 0;
}

void UpgradeBoard::TryUnlock() {
  // The last test also guarantees that the inventory instance used below exists.
  if (!open_ || IsMaxed() || TryUseResources()) return;
  engine::SaveUnit payment;  // the board's price and level land with the coin
  InventoryManager::Instance->UseResources(CropType::Coin);
  currentPrice -= 1;
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  // With prices 5 and 8, the fifth coin brings the price to 0, level becomes 1 and 8 is owed next.
  // The level has to rise before IsMaxed, the price lookup and Apply, which all read it.
  if (currentPrice <= 0) {
    level += 1;
    currentPrice = IsMaxed() ? 0 : prices[level];
    store.SetInt(SaveKey("level"), level);
    if (smokeParticle) smokeParticle->Play();
    Apply();
  }
  store.SetInt(SaveKey("price"), currentPrice);
  Show();
}

VILLAGE_COMPONENT(UpgradeBoard, fields) {
  fields
      .Field("upgrade", &UpgradeBoard::upgrade,
             engine::fieldchecks::EnumBetween(UpgradeBoard::Upgrade::MoveSpeed,
                                              UpgradeBoard::Upgrade::StrikePower))
      .Field("prices", &UpgradeBoard::prices)
      .Field("step", &UpgradeBoard::step, engine::fieldchecks::AtLeast(0))
      .Field("text", &UpgradeBoard::text)
      .Field("lockedElements", &UpgradeBoard::lockedElements)
      .Field("smokeParticle", &UpgradeBoard::smokeParticle)
      .Field("model", &UpgradeBoard::model)
      .Field("player", &UpgradeBoard::player)
      .Field("waitsForFirstChunk", &UpgradeBoard::waitsForFirstChunk);
}
