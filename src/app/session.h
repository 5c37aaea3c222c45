#pragma once
// What every run shares: the scene loaded into an engine, the optional input timeline, the summary.
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/input_timeline.h"
#include "app/run_options.h"
#include "platform/input/capture/capture_recorder.h"
#include "platform/input/capture/capture_replay.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/reload/scene_reloader.h"

namespace app {

class Session {
 public:
  explicit Session(const RunOptions& options);

  // Loads the scene and the timeline; 0, or the exit code (2) after printing the problem.
  int Load();
  // Begins a frame of `delta` seconds of real time: feeds the timeline (if any) at the run's real time
  // and advances that time. False while the application is paused: then no frame runs, so no game
  // time, routine, tween or send moves. The first frame after a pause gets at most the maximum step.
  bool BeginFrame(float& delta);
  // After each engine frame that BeginFrame let run.
  void EndFrame();
  // BeginFrame, then one engine frame unless paused, then EndFrame. True when a frame ran.
  bool Frame(float delta);
  // Capturing or replaying a capture: every frame must be one fixed step.
  bool fixedSteps() const { return recorder_ || replay_; }
  bool replaying() const { return replay_.has_value(); }
  // Paused with nothing left in the timeline to resume it.
  bool PausedForGood() const;
  // Ends the run: the scene's last saves (OnApplicationQuit) are written and waited for. 0, or 1 after
  // printing one line naming what could not be saved.
  int Stop();
  // Frames the options ask for: --frames, else --seconds, else a replayed capture's length, else
  // `defaultSeconds` (0: no limit). A replay runs no further than its capture.
  int FramesToRun(double defaultSeconds, float step) const;
  void PrintSummary() const;

  engine::Engine& engine() { return engine_; }
  // With --watch: the reloader of the running scene.
  engine::SceneReloader* reloader() { return reloader_.get(); }
  const std::string& scenePath() const { return scenePath_; }

 private:
  static engine::EngineOptions EngineOptionsFor(const RunOptions& options);

  const RunOptions& options_;
  engine::LogCapture capture_;
  engine::Engine engine_;
  std::string scenePath_;
  int LoadInput();
  int StartCapture();

  std::optional<InputTimeline> timeline_;
  std::optional<engine::CaptureReplay> replay_;
  std::optional<engine::CaptureStart> captureStart_;
  std::unique_ptr<engine::CaptureRecorder> recorder_;
  std::unique_ptr<engine::SceneReloader> reloader_;
  uint64_t framesRun_ = 0;
  double realTime_ = 0;  // seconds since the run began, paused time included (the timeline's clock)
  bool capNextStep_ = false;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();  // for the wall time
};

}  // namespace app
