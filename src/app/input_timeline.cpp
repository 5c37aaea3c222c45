/*
 * Checks a JSON timeline into a list of events and turns them into pointer changes while the game
 * runs. FeedFrame expands the events that are due into a queue of pointer steps, then feeds one
 * step per call, so a press and its release fall into different frames. Pause events bypass the
 * queue and act at once. The stick fields describe the state after the whole queue has been fed,
 * not what the game has seen so far.
 */
#include "app/input_timeline.h"

#include <cmath>

#include "platform/input/input.h"
#include "platform/input/joystick_radius.h"
#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/screen.h"

namespace app {
namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& problem) {
  throw InputTimelineError(file + ": " + place + ": " + problem);
}

bool ReadPair(const engine::Json& value, engine::Vector2& out) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return false;
  out = {value[0].get<float>(), value[1].get<float>()};
  // Checked after narrowing to float, so that a number too large for a float is refused as well.
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

InputTimeline InputTimeline::Load(const std::string& file) {
  engine::Json document;
  try {
    document = engine::SceneLoader::ParseFile(file);
  } catch (const std::exception& error) {
    throw InputTimelineError(error.what());
  }
  return Parse(document, file);
}

InputTimeline InputTimeline::Parse(const engine::Json& document, const std::string& file) {
  if (!document.is_object() || !document.contains("events") || !document["events"].is_array())
    Fail(file, "events", "expected {\"events\": [...]}");
  InputTimeline timeline;
  double previous = 0;
  const engine::Json& list = document["events"];
  for (size_t i = 0; i < list.size(); ++i) {
    const std::string place = "events[" + std::to_string(i) + "]";
    const engine::Json& entry = list[i];
    if (!entry.is_object()) Fail(file, place, "expected an object");
    Event event;
    if (!entry.contains("time") || !entry["time"].is_number() || entry["time"].get<double>() < 0)
      Fail(file, place + ".time", "expected seconds (0 or more)");
    event.time = entry["time"].get<double>();
    // Equal times pass and keep their order in the file. FeedFrame relies on the order: it stops
    // at the first event that is not due yet.
    if (event.time < previous) Fail(file, place + ".time", "times must not decrease");
    previous = event.time;
    // Each contains() adds 0 or 1, so an entry with both "tap" and "pause" gives 2, one with just
    // "time" gives 0, and both are refused.
    const int kinds = entry.contains("joystick") + entry.contains("tap") + entry.contains("pause");
    if (kinds != 1) Fail(file, place, "expected one of \"joystick\", \"tap\" or \"pause\"");
    for (auto it = entry.begin(); it != entry.end(); ++it)
      if (it.key() != "time" && it.key() != "joystick" && it.key() != "tap" && it.key() != "pause")
        Fail(file, place, "unknown field \"" + it.key() + "\"");
    if (entry.contains("pause")) {
      event.kind = Kind::Pause;
      if (!entry["pause"].is_boolean()) Fail(file, place + ".pause", "expected true or false");
      event.paused = entry["pause"].get<bool>();
    } else if (entry.contains("joystick")) {
      event.kind = Kind::Joystick;
      if (!ReadPair(entry["joystick"], event.value) || std::abs(event.value.x) > 1 ||
          std::abs(event.value.y) > 1)
        Fail(file, place + ".joystick", "expected [horizontal, vertical] with values in [-1, 1]");
    } else {
      event.kind = Kind::Tap;
      if (!ReadPair(entry["tap"], event.value)) Fail(file, place + ".tap", "expected [x, y] in pixels");
    }
    timeline.events_.push_back(event);
  }
  return timeline;
}

// Several events may come due in one call, but their steps are still spread over the following
// frames. A tap due at 3.0 s presses in the first frame after that and releases in the next, if
// the queue was empty.
void InputTimeline::FeedFrame(double now) {
  while (next_ < events_.size() && events_[next_].time <= now) Expand(events_[next_++]);
  if (steps_.empty()) return;
  const PointerStep step = steps_.front();
  steps_.pop_front();
  engine::Input::FeedPointerPosition(step.position);
  engine::Input::FeedPointerButton(0, step.pressed);
}

void InputTimeline::Expand(const Event& event) {
  if (event.kind == Kind::Pause) {
    // A backgrounded application loses its pointer, as the window does.
    if (event.paused) {
      // Steps still queued would press the pointer while the game is in the background, so they go
      // together with the stick's state.
      steps_.clear();
      stickHeld_ = false;
      stick_ = engine::Vector2(0);
      engine::Input::FeedReleaseAll();
    }
    if (pauseHandler_) pauseHandler_(event.paused);
    return;
  }
  if (event.kind == Kind::Joystick) {
    if (event.value == engine::Vector2(0))
      ReleaseStick();
    else
      HoldStick(event.value);
    return;
  }
  // Copied before ReleaseStick clears both fields. A tap during a hold queues five steps: release,
  // tap press, tap release, press at the anchor, drag back to the old deflection.
  const bool resume = stickHeld_;
  const engine::Vector2 held = stick_;
  if (resume) ReleaseStick();
  steps_.push_back({event.value, true});
  steps_.push_back({event.value, false});
  if (resume) HoldStick(held);
}

void InputTimeline::HoldStick(engine::Vector2 deflection) {
  // A stick already held is just dragged on; a second press at the anchor would snap it back to
  // the centre for a frame.
  if (!stickHeld_) steps_.push_back({StickPoint(engine::Vector2(0)), true});
  steps_.push_back({StickPoint(deflection), true});
  stickHeld_ = true;
  stick_ = deflection;
}

void InputTimeline::ReleaseStick() {
  if (!stickHeld_) return;
  // Lets go at the point the last drag reached, so the release itself moves nothing.
  steps_.push_back({StickPoint(stick_), false});
  stickHeld_ = false;
  stick_ = engine::Vector2(0);
}

engine::Vector2 InputTimeline::StickPoint(engine::Vector2 deflection) const {
  // On a 540x960 screen the anchor is (270, 240), and the deflection [0, 1] gives a point one
  // joystick radius above it.
  const engine::Vector2 anchor(engine::Screen::width() / 2.0f, engine::Screen::height() / 4.0f);
  return anchor + deflection * engine::RunningJoystickRadiusPixels();
}

}  // namespace app
