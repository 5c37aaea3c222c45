#pragma once
// A scripted input timeline, so that a play session can be replayed exactly (headless or in the
// window). The file is JSON:
//
//   {"events": [
//     {"time": 0.5, "joystick": [0, 1]},   // from 0.5 s hold the stick fully up
//     {"time": 2.0, "joystick": [0, 0]},   // let go of the stick
//     {"time": 3.0, "tap": [270, 480]},    // press and release at this pixel (origin lower left)
//     {"time": 4.0, "pause": true},        // the application goes to the background ...
//     {"time": 6.0, "pause": false}        // ... and comes back
//   ]}
//
// Times are seconds of real time since the run began, in ascending order. The stick is worked as a
// finger would: pressed at an anchor point (half the screen's width, a quarter of its height) and
// dragged by the deflection times the joystick's radius, so the events reach the scene
// through the pointer, the full-screen input handler and the joystick. One pointer change happens per
// frame: a new hold takes two frames (press, then drag); a tap while the stick is held lets go of it,
// taps, and takes the stick again.
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/scene/field_codec.h"

namespace app {

class InputTimelineError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class InputTimeline {
 public:
  enum class Kind { Joystick, Tap, Pause };
  struct Event {
    double time = 0;
    Kind kind = Kind::Joystick;
    engine::Vector2 value{0};  // deflection in [-1, 1] for the stick, pixels for a tap
    bool paused = false;       // for a pause event: going to the background (true) or back (false)
  };
  // Receives the pause events; the run pauses or resumes the application with it.
  using PauseHandler = std::function<void(bool paused)>;

  // Errors name the file and the event ("run.json: events[2].tap: expected [x, y] in pixels").
  static InputTimeline Load(const std::string& file);
  static InputTimeline Parse(const engine::Json& document, const std::string& file);

  // Feeds the input of one frame: call before every frame with the real time at which it begins.
  void FeedFrame(double now);
  void SetPauseHandler(PauseHandler handler) { pauseHandler_ = std::move(handler); }
  bool finished() const { return next_ >= events_.size() && steps_.empty(); }
  const std::vector<Event>& events() const { return events_; }

 private:
  struct PointerStep {
    engine::Vector2 position{0};
    bool pressed = false;
  };
  void Expand(const Event& event);
  void HoldStick(engine::Vector2 deflection);
  void ReleaseStick();
  engine::Vector2 StickPoint(engine::Vector2 deflection) const;

  std::vector<Event> events_;
  size_t next_ = 0;
  std::deque<PointerStep> steps_;
  bool stickHeld_ = false;  // as it will be once the queued steps have been fed
  engine::Vector2 stick_{0};
  PauseHandler pauseHandler_;
};

}  // namespace app
