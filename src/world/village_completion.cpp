/*
 * Runs the ending of the village as a small state machine driven by Update. While playing, Watch
 * counts the village when an event has set the recount flag or a second has passed, and a complete
 * count either starts the ending or, if it was shown before, goes straight to Done. Advance then
 * moves through waiting, camera sweep, celebration and card by the time spent in each phase, and a
 * tap on the card ends it. Play time runs through all phases and is stored regularly, along with
 * the completion second and the shown flag, so that a later run can pick up from them.
 */
#include "world/village_completion.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/device/vibrator.h"
#include "platform/input/joystick.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"
#include "platform/storage/key_value_store.h"
#include "world/chunk.h"
#include "world/purchase_animal.h"
#include "world/village_texts.h"
#include "world/world_manager.h"

using Wembric::Scripts::Presentations::AudioPlayer;

namespace {

// The fanfare: the craft chime a fifth up, as at a level-up, but longer held by the sweep before it.
constexpr float kFanfarePitch = 1.5f;
constexpr float kFanfareVolume = 1.0f;
// Without an event in between, the village is counted again this often (a save loaded complete).
constexpr double kRecountSeconds = 1;
// Replaces showDelaySeconds when the first count of a run already finds the village complete.
constexpr double kResumeDelaySeconds = 1;

}  // namespace

// Fractions are cut off and negative input counts as zero, so 59.9 gives 0:59. For 3725 the hours
// are 3725 / 3600 = 1, the minutes 62 % 60 = 2 and the seconds 5, which gives 1:02:05.
std::string VillageCompletion::FormatPlayTime(double seconds) {
  const long long total = std::max(0LL, static_cast<long long>(std::floor(seconds)));
  char text[32];
  if (total >= 3600)
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
  else
    std::snprintf(text, sizeof text, "%lld:%02lld", total / 60, total % 60);
  return text;
}

std::string VillageCompletion::SummaryText(const VillageProgress& p, double playSeconds) {
  auto fraction = [](int done, int total) { return std::to_string(done) + "/" + std::to_string(total); };
  return VillageTexts::PlayTime() + "  " + FormatPlayTime(playSeconds) + "\n" + VillageTexts::Houses() +
         "  " + fraction(p.houses, p.housesTotal) + "\n" + VillageTexts::Chunks() + "  " +
         fraction(p.chunks, p.chunksTotal) + "\n" + VillageTexts::Crafts() + "  " +
         fraction(p.crafts, p.craftsTotal) + "\n" + VillageTexts::Pens() + "  " +
         fraction(p.pens, p.pensTotal);
}

void VillageCompletion::Start() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  playSeconds_ = std::max(0, store.GetInt(kPlaySecondsKey, 0));
  shown_ = store.GetInt(kShownKey, 0) != 0;
  // The default of -1 tells "nothing stored" apart from a completion at second 0.
  if (const int completed = store.GetInt(kCompletedSecondsKey, -1); completed >= 0)
    completedInEarlierRun_ = completed;
  if (panel) panel->SetActive(false);
  if (sweepCamera) sweepCamera->SetPriority(0);
  if (soundMasterData) {
    // One effect source is enough for the fanfare, and no music is played from here.
    const AudioPlayer<Sound>::Config config{.seAudioSourceMaxNum = 1, .bgmAudioSourceMaxNum = 0};
    audioPlayer_ = std::make_unique<AudioPlayer<Sound>>(&config, soundMasterData->ToDictionary());
  }
  // Everything that can finish the village raises one of these; the count follows in the next Update.
  const engine::Ref<VillageCompletion> self(this);
  // If there is no manager yet, experience events are not heard, and the timed recount in Update
  // still notices completion.
  if (WorldManager* manager = WorldManager::Instance.get())
    expAdded_ = manager->OnAddExp.Subscribe([self](int, bool) {
      if (self) self->recount_ = true;
    });
  penBought_ = PurchaseAnimal::OnUnlocked.Subscribe([self] {
    if (self) self->recount_ = true;
  });
  chunkBought_ = Chunk::OnUnlocked.Subscribe([self] {
    if (self) self->recount_ = true;
  });
}

void VillageCompletion::Update() {
  const double dt = engine::Time::deltaTime();
  playSeconds_ += dt;
  sinceSaved_ += dt;
  if (sinceSaved_ >= kPlayTimeSaveSeconds) SavePlayTime();
  sinceCounted_ += dt;
  if (phase_ == Phase::Playing) {
    // The flag starts out true, so the first Update of a run counts at once.
    if (recount_ || sinceCounted_ >= kRecountSeconds) Watch();
    return;
  }
  Advance(dt);
}

// Counts the village; on completion logs the moment and starts the ending (unless it was shown).
void VillageCompletion::Watch() {
  recount_ = false;
  sinceCounted_ = 0;
  // A village complete at the first count was finished before this run, so no new completion
  // second is taken and the stored one stays valid.
  const bool atStart = !counted_;
  counted_ = true;
  const VillageProgress progress = VillageProgress::Count(engine::Engine::Current().scene());
  if (!progress.Complete()) return;
  if (!atStart) {
    completedAt_ = playSeconds_;
    // The cap of 2.0e9 keeps the value inside the range of a 32-bit int, where the cast would
    // otherwise be undefined.
    engine::KeyValueStore::Default().SetInt(kCompletedSecondsKey,
                                            static_cast<int>(std::min(playSeconds_, 2.0e9)));
    engine::Log::Info("village complete after " + FormatPlayTime(playSeconds_));
  }
  if (shown_) {
    phase_ = Phase::Done;
    return;
  }
  // A run that ended between completion and the card shows it at the next start, after a moment.
  Begin(atStart ? kResumeDelaySeconds : showDelaySeconds);
}

void VillageCompletion::Begin(double delay) {
  phase_ = Phase::Waiting;
  waitFor_ = delay;
  inPhase_ = 0;
}

// At most one phase change happens per call, and each phase starts again at zero: a sweep of 5
// seconds that ends at 5.01 does not pass the 0.01 on. Card has no timer and is left through
// Dismiss.
void VillageCompletion::Advance(double dt) {
  inPhase_ += dt;
  switch (phase_) {
    case Phase::Waiting:
      if (inPhase_ >= waitFor_) StartSweep();
      break;
    case Phase::Sweep:
      // Moved before the time check, so that the last frame still brings the camera to the full
      // turn.
      Sweep();
      if (inPhase_ >= sweepSeconds) Celebrate();
      break;
    case Phase::Celebrate:
      if (inPhase_ >= celebrateSeconds) ShowCard();
      break;
    case Phase::Playing:
    case Phase::Card:
    case Phase::Done:
      break;
  }
}

void VillageCompletion::StartSweep() {
  phase_ = Phase::Sweep;
  inPhase_ = 0;
  // Held from here through the celebration and the card; Dismiss lets go again.
  HoldJoystick(true);
  if (sweepCamera) sweepCamera->SetPriority(kSweepPriority);
  // Places the camera right away, so it does not show the view from its old position until the
  // next Update.
  Sweep();
}

// One turn round the village's centre, looking down at it.
void VillageCompletion::Sweep() {
  engine::VirtualCamera* camera = sweepCamera.get();
  if (!camera) return;
  // Clamped to one turn, and a sweep of zero seconds counts as finished instead of dividing by
  // zero.
  const float turn = sweepSeconds > 0 ? static_cast<float>(std::min(1.0, inPhase_ / sweepSeconds)) : 1.0f;
  // Starts at 180 degrees, where sine is 0 and cosine is -1: with the default centre (6, 0, 0),
  // radius 34 and height 30 the camera begins at (6, 30, -34). Half a turn later it is at (6, 30,
  // 34).
  const float angle = glm::radians(180.0f + 360.0f * turn);
  const engine::Vector3 at = sweepCentre + engine::Vector3(std::sin(angle) * sweepRadius, sweepHeight,
                                                           std::cos(angle) * sweepRadius);
  camera->transform().SetPosition(at);
  camera->transform().LookAt(sweepCentre);
}

void VillageCompletion::Celebrate() {
  phase_ = Phase::Celebrate;
  inPhase_ = 0;
  // Takes back the priority given in StartSweep, so the sparks are seen from the regular view.
  if (sweepCamera) sweepCamera->SetPriority(0);
  if (engine::ParticleSystem* sparks = burst.get()) {
    sparks->transform().SetPosition(sweepCentre + engine::Vector3(0, 2, 0));
    sparks->Play();
  }
  if (audioPlayer_) {
    float clipLength = 0;
    audioPlayer_->PlaySe(Sound::SE_CompletedCraft, clipLength, kFanfareVolume, kFanfarePitch);
  }
  Tovax::HyperCasual::Vibrator::Instance().VibrateStrong();
}

void VillageCompletion::ShowCard() {
  phase_ = Phase::Card;
  inPhase_ = 0;
  shown_ = true;
  // Stored before the card is opened, so a run that ends with the card still up does not show it
  // again.
  engine::KeyValueStore::Default().SetInt(kShownKey, 1);
  SavePlayTime();
  // Counted afresh, since Watch keeps no result and play could have gone on during the wait.
  const VillageProgress progress = VillageProgress::Count(engine::Engine::Current().scene());
  if (titleText) titleText->SetText(VillageTexts::CompleteTitle());
  if (summaryText) summaryText->SetText(SummaryText(progress, CardPlaySeconds()));
  if (hintText) hintText->SetText(VillageTexts::TapToContinue());
  if (panel) panel->SetActive(true);
}

// While the ending plays the joystick is held still (and lets go of any drag).
void VillageCompletion::HoldJoystick(bool held) {
  if (engine::Joystick* stick = engine::Engine::Current().scene().FindObjectOfType<engine::Joystick>())
    stick->SetEnabled(!held);
}

double VillageCompletion::CardPlaySeconds() const {
  // With 600 seconds stored by an earlier run and 640 played by now, the card says 10:00, not
  // 10:40.
  if (completedAt_) return *completedAt_;
  return completedInEarlierRun_.value_or(playSeconds_);
}

void VillageCompletion::SavePlayTime() {
  // Any save restarts the interval, including those made at pause or at the end.
  sinceSaved_ = 0;
  engine::KeyValueStore::Default().SetInt(kPlaySecondsKey, static_cast<int>(std::min(playSeconds_, 2.0e9)));
}

void VillageCompletion::OnApplicationPause(bool paused) {
  if (paused) SavePlayTime();
}

void VillageCompletion::OnDestroy() {
  SavePlayTime();
  if (audioPlayer_) audioPlayer_->Dispose();
}

void VillageCompletion::Dismiss() {
  if (panel) panel->SetActive(false);
  // The panel is hidden in whatever phase this is called, but only the card phase frees the
  // joystick, so a call during the sweep does not cut the ending short.
  if (phase_ == Phase::Card) {
    phase_ = Phase::Done;
    HoldJoystick(false);
  }
}

void VillageCompletion::OnPointerClick(engine::PointerEventData&) {
  Dismiss();
}

// Zero is accepted for the three durations; such a phase ends at the next Update.
VILLAGE_COMPONENT(VillageCompletion, fields) {
  fields.Field("panel", &VillageCompletion::panel)
      .Field("titleText", &VillageCompletion::titleText)
      .Field("summaryText", &VillageCompletion::summaryText)
      .Field("hintText", &VillageCompletion::hintText)
      .Field("sweepCamera", &VillageCompletion::sweepCamera)
      .Field("burst", &VillageCompletion::burst)
      .Field("soundMasterData", &VillageCompletion::soundMasterData)
      .Field("showDelaySeconds", &VillageCompletion::showDelaySeconds, engine::fieldchecks::Between(0, 60))
      .Field("sweepSeconds", &VillageCompletion::sweepSeconds, engine::fieldchecks::Between(0, 60))
      .Field("celebrateSeconds", &VillageCompletion::celebrateSeconds, engine::fieldchecks::Between(0, 60))
      .Field("sweepCentre", &VillageCompletion::sweepCentre)
      .Field("sweepRadius", &VillageCompletion::sweepRadius)
      .Field("sweepHeight", &VillageCompletion::sweepHeight);
}
