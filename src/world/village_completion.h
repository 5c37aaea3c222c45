#pragma once
// The end of the village. Once the whole village is done (VillageProgress::Complete: every house down,
// every chunk paid, every rebuild finished, every pen bought), `showDelaySeconds` later the camera
// sweeps once round the finished village, then sparks burst over it, a fanfare plays and the phone
// vibrates strongly, and then an opaque card above the HUD sums up the play-through (play time,
// houses, land, buildings, pens). The card holds the joystick still until it is tapped; play then goes
// on (pens keep producing, upgrades stay). It is shown once per village: "VillageCompletion.shown" in
// the key-value store remembers it, and a run that ended before the card shows it at the next start.
// Play time is counted over the game clock and kept under "VillageCompletion.playSeconds" (written
// every few seconds, at pause and when the scene ends). The moment of completion is logged as
// "village complete after m:ss" of play time and kept under "VillageCompletion.completedSeconds", so a
// card shown at a later start still names the completion second, not the play time at that start.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/subscription.h"
#include "platform/particles/particle_system.h"
#include "platform/render/virtual_camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_text.h"
#include "sound/audio_player.h"
#include "sound/sound_master_data.h"
#include "world/village_progress.h"

class VillageCompletion : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kShownKey = "VillageCompletion.shown";
  static constexpr const char* kPlaySecondsKey = "VillageCompletion.playSeconds";
  static constexpr const char* kCompletedSecondsKey = "VillageCompletion.completedSeconds";
  static constexpr double kPlayTimeSaveSeconds = 5;
  static constexpr int kSweepPriority = 200;

  enum class Phase { Playing, Waiting, Sweep, Celebrate, Card, Done };

  // Authored
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::UIText> titleText;
  engine::Ref<engine::UIText> summaryText;
  engine::Ref<engine::UIText> hintText;
  engine::Ref<engine::VirtualCamera> sweepCamera;
  engine::Ref<engine::ParticleSystem> burst;
  SoundMasterDataPtr soundMasterData;
  float showDelaySeconds = 1.5f;  // from completion to the sweep (the last purchase's own effect first)
  float sweepSeconds = 5;         // one turn round the village
  float celebrateSeconds = 2;     // sparks and fanfare before the card
  engine::Vector3 sweepCentre{6, 0, 0};
  float sweepRadius = 34;
  float sweepHeight = 30;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool IsShowing() const { return panel && panel->activeSelf(); }
  Phase phase() const { return phase_; }
  void Dismiss();
  double PlaySeconds() const { return playSeconds_; }
  // The play time at which the village became complete in this run; nothing before (or when it was
  // complete already when the run began).
  std::optional<double> CompletedAt() const { return completedAt_; }

  // "m:ss" below an hour, "h:mm:ss" from one.
  static std::string FormatPlayTime(double seconds);
  static std::string SummaryText(const VillageProgress& progress, double playSeconds);
  // The play time the card names: the completion second, of this run or a stored one, else now.
  double CardPlaySeconds() const;

 private:
  void Watch();
  void Begin(double delay);
  void Advance(double dt);
  void StartSweep();
  void Sweep();
  void Celebrate();
  void ShowCard();
  void HoldJoystick(bool held);
  void SavePlayTime();

  double playSeconds_ = 0;
  double sinceSaved_ = 0;
  double inPhase_ = 0;  // seconds spent in the current phase
  double waitFor_ = 0;  // seconds to wait before the sweep
  bool shown_ = false;
  bool recount_ = true;
  bool counted_ = false;  // counted once this run
  double sinceCounted_ = 0;
  Phase phase_ = Phase::Playing;
  std::optional<double> completedAt_;
  std::optional<double> completedInEarlierRun_;  // the stored completion second, if one was kept
  std::unique_ptr<Wembric::Scripts::Presentations::AudioPlayer<Sound>> audioPlayer_;
  engine::Subscription expAdded_, penBought_, chunkBought_;
};
