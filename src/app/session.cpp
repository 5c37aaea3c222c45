/*
 * Carries one run from loading to exit code around a single engine. Load reads the input, loads
 * the scene and starts the capture recorder; the runner then steps frames through BeginFrame and
 * EndFrame, and Stop closes the capture before stopping the application. framesRun_ and realTime_
 * are two separate clocks: the first counts engine frames and indexes a replay, the second also
 * runs through pauses and drives the timeline.
 */
#include "app/session.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/utf8_text.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/file_saver.h"
#include "platform/ui/screen.h"

namespace app {

std::string DefaultScenePath() {
  return engine::Resources::AssetsDir() + "/scenes/village.json";
}

engine::EngineOptions Session::EngineOptionsFor(const RunOptions& options) {
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  return engineOptions;
}

// `options` is kept by reference, so the caller's RunOptions must outlive the session.
Session::Session(const RunOptions& options)
    : options_(options),
      engine_(EngineOptionsFor(options)),
      scenePath_(options.scene.empty() ? DefaultScenePath() : options.scene) {}

int Session::Load() {
  // Input goes first: the --watch check and the file recording below depend on replay_, and a
  // capture's screen size must be set before the scene loads.
  if (int code = LoadInput()) return code;
  if (options_.watch && (!options_.captureFile.empty() || replay_)) {
    std::fprintf(stderr,
                 "village: --watch cannot go with a capture: a reload would make the run unrepeatable\n");
    return 2;
  }
  if (options_.watch) {
    const std::string assets = engine::Resources::AssetsDir();
    reloader_ = std::make_unique<engine::SceneReloader>(
        engine_, scenePath_,
        engine::SceneReloader::Options{{"Player"},
                                       {assets + "/tables", assets + "/LevelTables", assets + "/sounds"}});
    reloader_->BeginRecording();
  }
  if (!options_.captureFile.empty()) {
    // The start is taken before the scene wakes and touches the data folder.
    captureStart_ = engine::CaptureStart::Now(scenePath_, options_.seed);
  }
  // A capture notes what the scene pulled in, and its replay checks that the same is pulled in again.
  std::vector<std::string> filesRead;
  // The loader is given a pointer to a local vector, so both the failure and success paths must
  // reset it to nullptr before this function returns.
  if (captureStart_ || replay_) engine::SceneLoader::RecordFilesRead(&filesRead);
  try {
    engine::SceneLoader::LoadScene(engine_, scenePath_);
  } catch (const std::exception& error) {
    // A scene file error names the file and place; anything else thrown while the scene loads and wakes
    // is named with the file.
    if (dynamic_cast<const engine::SceneFileError*>(&error))
      std::fprintf(stderr, "village: %s\n", engine::Utf8Text::Escaped(error.what()).c_str());
    else
      std::fprintf(stderr, "village: %s: loading failed: %s\n", engine::Utf8Text::Escaped(scenePath_).c_str(),
                   engine::Utf8Text::Escaped(error.what()).c_str());
    engine::SceneLoader::RecordFilesRead(nullptr);
    return 2;
  }
  engine::SceneLoader::RecordFilesRead(nullptr);
  // The scene file itself is taken out, leaving the hash to cover just the other files that
  // loading pulled in.
  filesRead.erase(std::remove(filesRead.begin(), filesRead.end(), scenePath_), filesRead.end());
  const std::string filesHash = engine::CaptureStart::HashOfFiles(filesRead);
  if (captureStart_) captureStart_->filesHash = filesHash;
  if (replay_) {
    if (std::string mismatch = replay_->start().FilesMismatchWith(filesHash); !mismatch.empty()) {
      std::fprintf(stderr, "village: %s: cannot replay: %s\n", options_.inputFile.c_str(), mismatch.c_str());
      return 2;
    }
  }
  // Comes last because the recorder is built from captureStart_, which must already carry
  // filesHash.
  return StartCapture();
}

int Session::LoadInput() {
  if (options_.inputFile.empty()) return 0;
  try {
    if (engine::CaptureReplay::IsCaptureFile(options_.inputFile)) {
      replay_ = engine::CaptureReplay::Load(options_.inputFile);
      const engine::CaptureStart& start = replay_->start();
      engine::Screen::SetResolution(start.screenWidth, start.screenHeight);
      engine::Screen::SetSafeArea(start.safeArea);
      return 0;
    }
    timeline_ = InputTimeline::Load(options_.inputFile);
    // The handler holds `this`, so the session must not move once a timeline is loaded.
    timeline_->SetPauseHandler([this](bool paused) { engine_.SetApplicationPaused(paused); });
  } catch (const std::runtime_error& error) {
    std::fprintf(stderr, "village: %s\n", error.what());
    return 2;
  }
  return 0;
}

int Session::StartCapture() {
  if (!captureStart_) return 0;
  try {
    recorder_ = std::make_unique<engine::CaptureRecorder>(engine_, options_.captureFile, *captureStart_);
  } catch (const engine::CaptureError& error) {
    std::fprintf(stderr, "village: %s\n", error.what());
    return 2;
  }
  return 0;
}

// Input is fed before the pause test, so a resume fed now takes effect in this same frame. `delta`
// belongs to the caller and may be lowered here.
bool Session::BeginFrame(float& delta) {
  if (timeline_) timeline_->FeedFrame(realTime_);
  if (replay_) replay_->FeedFrame(engine_, framesRun_);
  if (recorder_) recorder_->BeforeFrame();
  // Added after feeding, so the first frame is fed at time 0. It advances during a pause too;
  // otherwise the timeline could never reach the entry that resumes the game.
  realTime_ += delta;
  if (engine_.applicationPaused()) {
    capNextStep_ = true;
    return false;
  }
  // With a maximum step of 0.1, a 5 s delta after a pause becomes 0.1. The flag is then cleared,
  // so later frames pass uncapped.
  if (capNextStep_) delta = std::min(delta, engine_.clock().maximumDeltaTime);
  capNextStep_ = false;
  return true;
}

void Session::EndFrame() {
  // Paused frames never get here, so the replay's frame index stands still while paused.
  ++framesRun_;
  if (recorder_) recorder_->AfterFrame();
  if (reloader_) reloader_->AfterFrame();
}

bool Session::Frame(float delta) {
  if (!BeginFrame(delta)) return false;
  engine_.Frame(delta);
  EndFrame();
  return true;
}

bool Session::PausedForGood() const {
  // A replay feeds all of a frame's rows before it: paused then, it stays paused.
  return const_cast<engine::Engine&>(engine_).applicationPaused() && (!timeline_ || timeline_->finished());
}

int Session::Stop() {
  // An incomplete capture is reported but leaves the exit code alone; unsaved progress is what
  // gives 1.
  if (recorder_ && !recorder_->Close())
    std::fprintf(stderr, "village: %s: the capture is incomplete (see the log)\n",
                 options_.captureFile.c_str());
  if (engine_.StopApplication()) return 0;
  std::string text;
  // Joins the reasons into one line, separated by "; ".
  for (const engine::SaveFailure& failure : engine::FileSaver::Default().Failures())
    text += (text.empty() ? "" : "; ") + failure.reason;
  std::fprintf(stderr, "village: progress could not be saved: %s\n", text.c_str());
  return 1;
}

// Adding 0.5 rounds to the nearest frame, as plain truncation could lose one to floating-point
// error. With a step of 0.02, 2 s gives 100 frames; a 300-frame replay asked for 10 s would need
// 500 and gets 300.
int Session::FramesToRun(double defaultSeconds, float step) const {
  if (options_.frames > 0) return options_.frames;
  if (replay_) {
    // The bound keeps the 64-bit length within int range before the cast.
    const auto length = static_cast<int>(std::min<uint64_t>(replay_->length(), 2'000'000'000));
    return options_.seconds > 0 ? std::min(length, static_cast<int>(options_.seconds / step + 0.5)) : length;
  }
  double seconds = options_.seconds > 0 ? options_.seconds : defaultSeconds;
  return seconds > 0 ? static_cast<int>(seconds / step + 0.5) : 0;
}

void Session::PrintSummary() const {
  if (options_.quiet) return;
  const engine::Engine::Clock& clock = const_cast<engine::Engine&>(engine_).clock();
  std::printf("scene: %s\n", scenePath_.c_str());
  std::printf("data folder: %s\n", engine::DataFolder::Path().c_str());
  // Measured from the session's construction, so loading time is included.
  const double wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  std::printf("frames: %llu, game time: %.2f s, wall time: %.2f s\n",
              static_cast<unsigned long long>(clock.frameCount), clock.time, wallSeconds);
  std::printf("objects: %zu, running routines: %zu\n",
              const_cast<engine::Engine&>(engine_).scene().objectCount(),
              const_cast<engine::Engine&>(engine_).routines().count());
  if (recorder_)
    std::printf("capture: %s (%llu frames)\n", options_.captureFile.c_str(),
                static_cast<unsigned long long>(recorder_->frames()));
  if (replay_)
    std::printf(
        "replayed: %llu of %llu frames%s\n", static_cast<unsigned long long>(framesRun_),
        static_cast<unsigned long long>(replay_->length()),
        replay_->recovered() ? " (the capture was cut short; replayed up to its last whole row)" : "");
  if (reloader_)
    std::printf("reloads: %d%s\n", reloader_->reloads(),
                reloader_->problem().empty() ? "" : " (the last one failed; the scene before it ran on)");
  // capture_ is declared before engine_ and so exists before the engine is built.
  std::printf("log: %zu warnings, %zu errors\n", capture_.Texts(engine::LogLevel::Warning).size(),
              capture_.Texts(engine::LogLevel::Error).size());
}

}  // namespace app
