/*
 * Carries one run from loading to its exit code. Load must succeed before any frame is run. Each
 * frame then passes through BeginFrame, which feeds the timeline first, since the timeline can
 * pause or resume the application, and reports whether the engine may step. A caller that steps
 * the engine itself calls BeginFrame directly and uses the delta it may have reduced.
 */
#include "app/session.h"

#include <algorithm>
#include <cstdio>

#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_saver.h"

namespace app {

std::string DefaultScenePath() {
  return engine::Resources::AssetsDir() + "/scenes/village.json";
}

engine::EngineOptions Session::EngineOptionsFor(const RunOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  return engineOptions;
}

// Keeps a reference to the options, so the caller's object must outlive the session.
Session::Session(const RunOptions& options)
    : options_(options),
      engine_(EngineOptionsFor(options)),
      scenePath_(options.scene.empty() ? DefaultScenePath() : options.scene) {}

int Session::Load() {
  try {
    engine::SceneLoader::LoadScene(engine_, scenePath_);
  } catch (const std::exception& error) {
    // A scene file error names the file and place; anything else thrown while the scene loads and wakes
    // is named with the file.
    if (dynamic_cast<const engine::SceneFileError*>(&error))
      std::fprintf(stderr, "village: %s\n", error.what());
    else
      std::fprintf(stderr, "village: %s: loading failed: %s\n", scenePath_.c_str(), error.what());
    return 2;
  }
  if (!options_.inputFile.empty()) {
    try {
      timeline_ = InputTimeline::Load(options_.inputFile);
      // The handler captures this, so the session must stay at one address while the timeline is
      // in use.
      timeline_->SetPauseHandler([this](bool paused) { engine_.SetApplicationPaused(paused); });
    } catch (const InputTimelineError& error) {
      std::fprintf(stderr, "village: %s\n", error.what());
      return 2;
    }
  }
  return 0;
}

bool Session::BeginFrame(float& delta) {
  // Fed before the pause check, and the time below advances even while paused, so a later timeline
  // entry can still end the pause.
  if (timeline_) timeline_->FeedFrame(realTime_);
  realTime_ += delta;
  if (engine_.applicationPaused()) {
    capNextStep_ = true;
    return false;
  }
  // If the maximum step were 0.1 s, a 5 s delta after a pause would become 0.1; later frames pass
  // unchanged.
  if (capNextStep_) delta = std::min(delta, engine_.clock().maximumDeltaTime);
  capNextStep_ = false;
  return true;
}

bool Session::Frame(float delta) {
  if (!BeginFrame(delta)) return false;
  engine_.Frame(delta);
  return true;
}

// Without a timeline, any pause counts as final.
bool Session::PausedForGood() const {
  return const_cast<engine::Engine&>(engine_).applicationPaused() && (!timeline_ || timeline_->finished());
}

// When the engine reports failure, the reasons of all failed saves are joined with "; " into one
// line.
int Session::Stop() {
  if (engine_.StopApplication()) return 0;
  std::string text;
  for (const engine::SaveFailure& failure : engine::FileSaver::Default().Failures())
    text += (text.empty() ? "" : "; ") + failure.reason;
  std::fprintf(stderr, "village: progress could not be saved: %s\n", text.c_str());
  return 1;
}

int Session::FramesToRun(double defaultSeconds, float step) const {
  if (options_.frames > 0) return options_.frames;
  double seconds = options_.seconds > 0 ? options_.seconds : defaultSeconds;
  // Rounds to the nearest frame, so 2 s at a 1/60 s step gives 120 even if the division lands just
  // below.
  return seconds > 0 ? static_cast<int>(seconds / step + 0.5) : 0;
}

void Session::PrintSummary() const {
  if (options_.quiet) return;
  const engine::Engine::Clock& clock = const_cast<engine::Engine&>(engine_).clock();
  std::printf("scene: %s\n", scenePath_.c_str());
  std::printf("data folder: %s\n", engine::DataFolder::Path().c_str());
  std::printf("frames: %llu, game time: %.2f s, real time: %.2f s\n",
              static_cast<unsigned long long>(clock.frameCount), clock.time, clock.unscaledTime);
  std::printf("objects: %zu, running routines: %zu\n",
              const_cast<engine::Engine&>(engine_).scene().objectCount(),
              const_cast<engine::Engine&>(engine_).routines().count());
  std::printf("log: %zu warnings, %zu errors\n", capture_.Texts(engine::LogLevel::Warning).size(),
              capture_.Texts(engine::LogLevel::Error).size());
}

}  // namespace app
