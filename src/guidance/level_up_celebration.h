#pragma once
// Marks a level-up: a banner pops in with the new level, a burst of sparks rises from the player, a
// fanfare plays and the phone vibrates strongly; a moment later, while the camera pans to the area
// the level opened, a "new area" card shows. It watches the world manager's level, so every way of
// levelling up is celebrated (and none at start-up).
#include <memory>

#include "platform/particles/particle_system.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui_text.h"
#include "sound/audio_player.h"
#include "sound/sound_master_data.h"

class LevelUpCelebration : public engine::Component {
 public:
  // Authored
  engine::Ref<engine::GameObject> banner;
  engine::Ref<engine::UIText> bannerLevelText;
  engine::Ref<engine::GameObject> areaCard;
  engine::Ref<engine::ParticleSystem> burst;
  SoundMasterDataPtr soundMasterData;
  float volume = 0.9f;
  float bannerSeconds = 2.2f;
  float cardDelaySeconds = 0.9f;
  float cardSeconds = 2.4f;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Real-time seconds since the last celebration began (negative: none yet).
  double sinceCelebration() const;

 private:
  void Celebrate(int level);
  void Animate(engine::GameObject* shown, double since, double seconds);
  int lastLevel_ = -1;
  double startedAt_ = -1;
  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> audioPlayer_;
};
