#pragma once
// Pointer, touch and keyboard state of the running engine, read by components during a frame.
// The window (or a scripted input timeline, or a test) feeds changes with the Feed functions; they
// take effect at the start of the next frame's updates, and "Down"/"Up" read true for that one frame.
// A press and a release fed between two frames both show in the next frame.
//
// Pointer positions are pixels with the origin at the lower left of the screen. The first touch
// also drives the mouse's left button and position, as phones do.
#include <functional>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/key_code.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0};
  Vector2 deltaPosition{0};
  TouchPhase phase = TouchPhase::Began;
};

// One change fed to the input: what a recorder keeps and a replay feeds back.
struct InputFeed {
  enum class Kind { Position = 0, Button = 1, Key = 2, Touch = 3, ReleaseAll = 4 };
  Kind kind = Kind::Position;
  int code = 0;  // button, key code or finger id
  bool down = false;
  Vector2 position{0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  static Vector3 mousePosition();
  // True once a pointer position was fed.
  static bool mousePresent();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();

  static int touchCount();
  static Touch GetTouch(int index);

  static void FeedPointerPosition(Vector2 pixels);
  static void FeedPointerButton(int button, bool down);
  static void FeedKey(KeyCode key, bool down);
  // A finger going down, moving or lifting (TouchPhase Began, Moved, Ended or Canceled).
  static void FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels);
  // Forgets every held button, key and touch (focus lost).
  static void FeedReleaseAll();
  static void Feed(const InputFeed& feed);
  // Called with every change fed to the current engine's input, as it is fed (null: none).
  static void SetFeedListener(std::function<void(const InputFeed&)> listener);
};

}  // namespace engine
