#include "app/headless_runner.h"

#include <cstdio>
#include <exception>
#include <optional>

#include "app/input_timeline.h"

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/storage/data_folder.h"

namespace app {

std::string DefaultScenePath() { return engine::Resources::AssetsDir() + "/scenes/village.json"; }

int RunHeadless(const RunOptions& options) {
  engine::LogCapture capture;
  engine::EngineOptions engineOptions;
  engineOptions.seed = options.seed;
  engine::Engine engine(engineOptions);
  std::string scene = options.scene.empty() ? DefaultScenePath() : options.scene;
  try {
    engine::SceneLoader::LoadScene(engine, scene);
  } catch (const engine::SceneFileError& error) {
    std::fprintf(stderr, "village: %s\n", error.what());
    return 2;
  }
  std::optional<InputTimeline> timeline;
  if (!options.inputFile.empty()) {
    try {
      timeline = InputTimeline::Load(options.inputFile);
    } catch (const InputTimelineError& error) {
      std::fprintf(stderr, "village: %s\n", error.what());
      return 2;
    }
  }
  constexpr float kStep = 1.0f / 60.0f;
  try {
    const int frames = options.frames > 0
                           ? options.frames
                           : static_cast<int>((options.seconds > 0 ? options.seconds : 10.0) / kStep + 0.5);
    for (int i = 0; i < frames && !engine.quitRequested; ++i) {
      if (timeline) timeline->FeedFrame(engine.clock().unscaledTime);
      engine.Frame(kStep);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village: the run failed: %s\n", error.what());
    return 1;
  }
  if (!options.quiet) {
    std::printf("scene: %s\n", scene.c_str());
    std::printf("data folder: %s\n", engine::DataFolder::Path().c_str());
    std::printf("frames: %llu, game time: %.2f s, real time: %.2f s\n",
                static_cast<unsigned long long>(engine.clock().frameCount), engine.clock().time,
                engine.clock().unscaledTime);
    std::printf("objects: %zu, running routines: %zu\n", engine.scene().objectCount(),
                engine.routines().count());
    std::printf("log: %zu warnings, %zu errors\n", capture.Texts(engine::LogLevel::Warning).size(),
                capture.Texts(engine::LogLevel::Error).size());
  }
  return 0;
}

}  // namespace app
