// Scripted input timelines (--input): load, then feed every event as a run would.
#include "app/input_timeline.h"
#include "fuzz_target.h"
#include "platform/loop/engine.h"

namespace {

int FuzzInputTimeline(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteInput("input.json", data, size);
  engine::Engine engine;
  try {
    app::InputTimeline timeline = app::InputTimeline::Load(file);
    timeline.SetPauseHandler([&engine](bool paused) { engine.SetApplicationPaused(paused); });
    for (const app::InputTimeline::Event& event : timeline.events()) timeline.FeedFrame(event.time);
    for (int frame = 0; frame < 8 && !timeline.finished(); ++frame) timeline.FeedFrame(1e300);
  } catch (const app::InputTimelineError&) {
    // the loader's answer to a broken file
  }
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(input_timeline, FuzzInputTimeline)
