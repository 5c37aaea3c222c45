#pragma once
// What every run shares: the scene loaded into an engine, the optional input timeline, the summary.
#include <optional>
#include <string>

#include "app/input_timeline.h"
#include "app/run_options.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"

namespace app {

class Session {
 public:
  explicit Session(const RunOptions& options);

  // Loads the scene and the timeline; 0, or the exit code (2) after printing the problem.
  int Load();
  // Feeds the timeline (if any) for the frame about to begin.
  void FeedInput();
  // FeedInput, then one engine frame.
  void Frame(float delta);
  // Frames the options ask for: --frames, else --seconds, else `defaultSeconds` (0: no limit).
  int FramesToRun(double defaultSeconds, float step) const;
  void PrintSummary() const;

  engine::Engine& engine() { return engine_; }
  const std::string& scenePath() const { return scenePath_; }

 private:
  static engine::EngineOptions EngineOptionsFor(const RunOptions& options);

  const RunOptions& options_;
  engine::LogCapture capture_;
  engine::Engine engine_;
  std::string scenePath_;
  std::optional<InputTimeline> timeline_;
};

}  // namespace app
