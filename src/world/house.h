#pragma once
// A house with hit points. Strikes shake it and add smoke; the last three hit points hold until the
// player's experience reaches the level's maximum; at 0 the family runs out, the neighbours flee, the
// house bursts, the area's craft task appears, the camera shows the area, a completing experience gain
// is added and the stage clear is reported.
#include <cstdint>
#include <vector>

#include "analytics/adjust_wrapper.h"
#include "platform/core/multicast.h"
#include "platform/particles/particle_system.h"
#include "platform/physics/fracture_burst.h"
#include "platform/render/text_label.h"
#include "platform/scene/game_object.h"

class HouseNeighbour;
class Stage;

class House : public engine::Component {
 public:
  // Authored
  std::int32_t initialHp = 10;
  engine::Ref<engine::Transform> houseObject;
  engine::Ref<engine::ParticleSystem> smoke1;
  engine::Ref<engine::ParticleSystem> smoke2;
  engine::Ref<engine::ParticleSystem> smoke3;
  engine::Ref<engine::TextLabel> hpText;
  engine::Ref<engine::GameObject> unlockedElements;
  engine::Ref<engine::GameObject> lockedElements;
  engine::Ref<engine::ParticleSystem> respawnParticle;
  engine::Ref<engine::ParticleSystem> fadeparticle;
  engine::Ref<engine::Transform> model;
  engine::Ref<engine::Transform> father;
  engine::Ref<engine::Transform> mother;
  engine::Ref<engine::Transform> kid;
  engine::Ref<engine::Transform> escapePos1;
  engine::Ref<engine::Transform> escapePos2;
  engine::Ref<engine::Transform> escapePos3;
  engine::Ref<engine::GameObject> popup;
  engine::Ref<engine::FractureBurst> exploder;  // the shared fracture effect
  engine::Ref<engine::Transform> subTaskGroup;
  float strength = 3;
  std::int32_t vibrato = 30;

  // Raised 2 seconds after the house starts to collapse; the area shows its craft task.
  engine::Multicast<> OnEnabledCraft;
  // Raised when a house's body bursts into fragments, a second before OnEnabledCraft.
  static engine::Multicast<House*> OnBurst;

  void Initialize(int loadedPrice);
  void TryAttackHouse(int damage);
  void TryAttackHouse() { TryAttackHouse(2); }
  void UnLock();
  void DestoryedHouse();
  void SetStage(Stage* value);
  void SetAdjust(Tovax::HyperCasual::AdjustWrapper* adjust, int index);
  std::int32_t GetInitialHp() const { return initialHp; }
  std::int32_t GetCurrentHp() const { return currentHp; }
  int GetAdjustCount() const { return adjustCount; }
  Stage* GetStage() const { return stage.get(); }
  const std::vector<engine::Ref<HouseNeighbour>>& GetNeighborhoods() const { return neighborhoods; }

 private:
  void CollapseHouse();
  void DestroyHouse();
  void SetSubTaskGroup();
  void PlaySmokeParticle();
  void ShowHp();
  engine::Routine EvacuatePeoples();

  engine::Ref<Stage> stage;
  engine::Ref<Tovax::HyperCasual::AdjustWrapper> adjustWrapper;
  std::int32_t adjustCount = 0;
  std::int32_t currentHp = 0;
  std::vector<engine::Ref<HouseNeighbour>> neighborhoods;
};
