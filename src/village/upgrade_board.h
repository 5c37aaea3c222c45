#pragma once
// A board in the plaza that sells the player an upgrade for carried coins, one coin per payment,
// through a "ChunkTrigger" trigger as land chunks are paid. Each level has its own price in `prices`;
// a paid level raises the player's move speed by `step` times the authored speed (MoveSpeed) or its
// strike power by `step` (StrikePower). The level bought and the price still owed for the next are
// kept in the key-value store ("UpgradeBoard.<object path>.level" / ".price"), written at every
// payment, and applied again at the next start. A board that `waitsForFirstChunk` stays out of
// sight (and cannot be paid) until some land chunk is unlocked: a new player's first coins go into
// land, never into an upgrade they did not choose.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

class Player;

class UpgradeBoard : public engine::Component {
 public:
  enum class Upgrade : std::int32_t { MoveSpeed = 0, StrikePower = 1 };

  // Authored
  Upgrade upgrade = Upgrade::MoveSpeed;
  std::vector<std::int32_t> prices;
  float step = 0.2f;
  // The upgrade's name and level over the price still owed ("MAX" once every level is bought): one
  // label, so that nothing moving labels clear of the user interface can slide one over the other.
  engine::Ref<engine::TextLabel> text;
  engine::Ref<engine::GameObject> lockedElements;  // the price sign, hidden once every level is bought
  engine::Ref<engine::ParticleSystem> smokeParticle;
  engine::Ref<engine::Transform> model;  // where the flying coin icons land; the board when unset
  engine::Ref<Player> player;            // the scene's player when unset
  bool waitsForFirstChunk = true;

  void Start() override;
  void Update() override;

  void TryUnlock();
  bool TryUseResources() const;
  // Shown and payable: from the first unlocked chunk on (at once when it does not wait).
  bool IsOpen() const { return open_; }
  bool IsMaxed() const { return level >= static_cast<int>(prices.size()); }
  int GetLevel() const { return level; }
  std::int32_t GetCurrentPrice() const { return currentPrice; }
  engine::Transform* GetModelPos() { return model ? model.get() : &transform(); }
  std::string SaveKey(const char* what) const;

 private:
  void Load();
  void Show();
  bool FindPlayer();
  void Apply();
  void UpdateOpening();

  int level = 0;
  std::int32_t currentPrice = 0;
  engine::Subscription settingsChanged_;
  bool haveBase_ = false;
  bool open_ = true;
  float baseSpeed_ = 0;
  std::int32_t basePower_ = 0;
};
