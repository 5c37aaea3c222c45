#pragma once
// The last house is a milestone, not the end: when it falls (in this run) a banner pops in for a
// moment with a burst of sparks and a short vibration, and from then on until the village is complete
// a HUD line says what is still to do ("2 land, 2 buildings to go").
#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "world/village_progress.h"

class LastHouseMilestone : public engine::Component {
 public:
  static constexpr double kCountSeconds = 0.5;

  // Authored
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::UIText> bannerText;
  engine::Ref<engine::UIText> stillToDo;  // the HUD line
  engine::Ref<engine::ParticleSystem> burst;
  float bannerSeconds = 2.5f;

  void Start() override;
  void Update() override;

  bool BannerShowing() const { return banner && banner->activeSelf(); }

 private:
  void Count();
  void Celebrate();

  bool counted_ = false;
  bool housesDown_ = false;
  double sinceCount_ = 0;
  double bannerLeft_ = 0;
};
