#pragma once
// The end of the village: once every house has fallen, `showDelaySeconds` later (after the last
// house's collapse and camera shot), a "village complete" panel with a short summary: play time,
// houses destroyed, land chunks bought and buildings finished. A tap on the panel closes it and play
// goes on. It is shown once: "VillageCompletion.shown" in the key-value store remembers it. Play time
// is counted here over the game clock and kept under "VillageCompletion.playSeconds" (written every
// few seconds, at pause and when the scene ends).
#include <string>

#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"
#include "platform/ui/pointer_event.h"
#include "platform/ui/ui_text.h"

class WorldManager;

struct VillageSummary {
  int houses = 0, housesTotal = 0;
  int chunks = 0, chunksTotal = 0;
  int crafts = 0, craftsTotal = 0;
  bool Complete() const { return housesTotal > 0 && houses == housesTotal; }
};

class VillageCompletion : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr const char* kShownKey = "VillageCompletion.shown";
  static constexpr const char* kPlaySecondsKey = "VillageCompletion.playSeconds";
  static constexpr double kPlayTimeSaveSeconds = 5;

  // Authored
  engine::Ref<engine::GameObject> panel;
  engine::Ref<engine::UIText> titleText;
  engine::Ref<engine::UIText> summaryText;
  engine::Ref<engine::UIText> hintText;
  float showDelaySeconds = 11;

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void OnPointerClick(engine::PointerEventData& eventData) override;

  bool IsShowing() const { return panel && panel->activeSelf(); }
  void Dismiss();
  double PlaySeconds() const { return playSeconds_; }

  static VillageSummary Summarize(const WorldManager& manager);
  // "m:ss" below an hour, "h:mm:ss" from one.
  static std::string FormatPlayTime(double seconds);
  static std::string SummaryText(const VillageSummary& summary, double playSeconds);

 private:
  void CheckComplete();
  void Show();
  void SavePlayTime();

  double playSeconds_ = 0;
  double sinceSaved_ = 0;
  double showIn_ = -1;  // seconds until the panel shows; negative while nothing is pending
  bool shown_ = false;
  engine::Subscription expAdded_;
};
