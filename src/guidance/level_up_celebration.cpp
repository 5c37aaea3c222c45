/*
 * Compares the world's level with the one seen a frame earlier and, on a rise, sets off the
 * sparks, sound and vibration and stamps the time. Update derives the visibility and scale of the
 * banner and the card from that stamp alone, so another rise while they show restarts both. Start
 * hides the two and builds the audio player, which exists only with sound data; OnDestroy disposes
 * of it.
 */
#include "guidance/level_up_celebration.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "guidance/player_lookup.h"
#include "platform/device/vibrator.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "settings/text_table.h"
#include "world/world_manager.h"

using Wembric::Scripts::Presentations::AudioPlayer;

VILLAGE_COMPONENT(LevelUpCelebration, fields) {
  fields.Field("banner", &LevelUpCelebration::banner)
      .Field("bannerLevelText", &LevelUpCelebration::bannerLevelText)
      .Field("areaCard", &LevelUpCelebration::areaCard)
      .Field("burst", &LevelUpCelebration::burst)
      .Field("soundMasterData", &LevelUpCelebration::soundMasterData)
      .Field("volume", &LevelUpCelebration::volume, engine::fieldchecks::Between(0, 1))
      .Field("bannerSeconds", &LevelUpCelebration::bannerSeconds, engine::fieldchecks::Between(0.1, 30))
      .Field("cardDelaySeconds", &LevelUpCelebration::cardDelaySeconds, engine::fieldchecks::Between(0, 30))
      .Field("cardSeconds", &LevelUpCelebration::cardSeconds, engine::fieldchecks::Between(0.1, 30));
}

namespace {

// The fanfare: the craft chime a fifth up.
constexpr float kFanfarePitch = 1.5f;
constexpr double kPopSeconds = 0.35;
constexpr double kFadeSeconds = 0.3;

// Overshooting ease for the pop-in (0 → 1 with a small bounce past 1).
float OutBack(float t) {
  // Sets how far the curve overshoots: t = 0 gives 0, t = 0.5 already about 1.09, and t = 1
  // settles at exactly 1.
  const float c = 1.70158f;
  const float u = t - 1.0f;
  return 1.0f + (c + 1.0f) * u * u * u + c * u * u;
}

}  // namespace

void LevelUpCelebration::Start() {
  if (engine::GameObject* shown = banner.get()) shown->SetActive(false);
  if (engine::GameObject* card = areaCard.get()) card->SetActive(false);
  if (soundMasterData) {
    const AudioPlayer<Sound>::Config config{.seAudioSourceMaxNum = 1, .bgmAudioSourceMaxNum = 0};
    audioPlayer_ = std::make_unique<AudioPlayer<Sound>>(&config, soundMasterData->ToDictionary());
  }
}

void LevelUpCelebration::OnDestroy() {
  if (audioPlayer_) audioPlayer_->Dispose();
}

double LevelUpCelebration::sinceCelebration() const {
  return startedAt_ < 0 ? -1 : engine::Time::unscaledTime() - startedAt_;
}

void LevelUpCelebration::Update() {
  if (WorldManager* world = WorldManager::Instance.get()) {
    const int level = world->GetLevel();
    // The first level seen is only recorded, as lastLevel_ starts at -1. A jump of two levels
    // between frames celebrates once, with the higher one.
    if (lastLevel_ >= 0 && level > lastLevel_) Celebrate(level);
    lastLevel_ = level;
  }
  if (startedAt_ < 0) return;
  const double since = sinceCelebration();
  Animate(banner.get(), since, bannerSeconds);
  // The card runs on the same clock, started late: with a delay of 0.9 and 2.4 seconds to show, it
  // is up from 0.9 to 3.3, while the banner goes at 2.2. Before that its time is negative, which
  // keeps it hidden.
  Animate(areaCard.get(), since - cardDelaySeconds, cardSeconds);
}

void LevelUpCelebration::Celebrate(int level) {
  startedAt_ = engine::Time::unscaledTime();
  if (engine::UIText* text = bannerLevelText.get())
    text->SetText(TrFormat("celebrate.level", {{"level", std::to_string(level)}}));
  if (engine::ParticleSystem* sparks = burst.get()) {
    // Without a player the sparks play wherever they were last placed.
    if (engine::Transform* player = FindPlayer())
      sparks->transform().SetPosition(player->position() + engine::Vector3(0, 1.5f, 0));
    sparks->Play();
  }
  if (audioPlayer_) {
    float clipLength = 0;
    audioPlayer_->PlaySe(Sound::SE_CompletedCraft, clipLength, volume, kFanfarePitch);
  }
  Tovax::HyperCasual::Vibrator::Instance().VibrateStrong();
}

// Shown from `since` 0 to `seconds`: pops in, holds, then shrinks away.
void LevelUpCelebration::Animate(engine::GameObject* shown, double since, double seconds) {
  if (!shown) return;
  const bool visible = since >= 0 && since < seconds;
  if (shown->activeSelf() != visible) shown->SetActive(visible);
  if (!visible) return;
  float scale = 1.0f;
  // The pop-in goes first where the two phases overlap, so a showing shorter than kPopSeconds
  // never shrinks. With 2.2 seconds the shrinking starts at 1.9, and at 2.05 the scale is 0.5.
  if (since < kPopSeconds)
    scale = OutBack(static_cast<float>(since / kPopSeconds));
  else if (since > seconds - kFadeSeconds)
    scale = static_cast<float>(std::max(0.0, (seconds - since) / kFadeSeconds));
  shown->transform().SetLocalScale(engine::Vector3(scale));
}
