/*
 * Keeps the mouse, key and touch state of the current engine and answers components' questions
 * about it. Fed changes go into a queue and to the listener at once, but alter the state only when
 * OnBeforeUpdate applies the queue in the order fed. OnEndOfFrame then clears what holds for one
 * frame, while held buttons, keys and fingers carry over. With no current engine, feeds are
 * dropped and reads give false, zero or a default Touch.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>

#include "platform/loop/engine.h"

namespace engine {
namespace {

constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Input of one engine: what is held now, what changed this frame, and what was fed for the next one.
class InputState : public EngineSystem {
 public:
  using Fed = InputFeed;

  int order() const override { return -1000; }
  // A press and a release queued together set both buttonDown and buttonUp and leave the button
  // not held, so a quick click is not lost. Of several positions the last one wins.
  void OnBeforeUpdate() override {
    for (const Fed& fed : pending) Apply(fed);
    pending.clear();
  }
  void OnEndOfFrame() override {
    buttonDown.fill(false);
    buttonUp.fill(false);
    keyDown.fill(false);
    keyUp.fill(false);
    // Ended and canceled touches stay listed through the frame that ended them, so components can
    // see the phase before they go.
    touches.erase(std::remove_if(touches.begin(), touches.end(),
                                 [](const Touch& t) {
                                   return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
                                 }),
                  touches.end());
    // A finger that gets no feed next frame then reads as still, and the movement of the next
    // frame adds up from zero.
    for (Touch& touch : touches) {
      touch.phase = TouchPhase::Stationary;
      touch.deltaPosition = Vector2(0);
    }
  }

  void Apply(const Fed& fed) {
    switch (fed.kind) {
      case Fed::Kind::Position:
        mouse = fed.position;
        mousePresent = true;
        break;
      case Fed::Kind::Button:
        SetButton(fed.code, fed.down);
        break;
      case Fed::Kind::Key:
        SetKey(fed.code, fed.down);
        break;
      case Fed::Kind::Touch:
        ApplyTouch(fed);
        break;
      case Fed::Kind::ReleaseAll:
        // Going through SetButton and SetKey makes whatever was held report "Up" this frame; what
        // was not held stays silent.
        for (int i = 0; i < kButtons; ++i) SetButton(i, false);
        for (int i = 0; i < kKeys; ++i) SetKey(i, false);
        for (Touch& touch : touches) touch.phase = TouchPhase::Canceled;
        // Frees the mouse for the next finger that goes down.
        primaryFinger = -1;
        break;
    }
  }

  // A repeat of the present state changes nothing, so feeding "down" twice gives one "Down". Codes
  // are checked here because Input::Feed queues them unchecked.
  void SetButton(int button, bool down) {
    if (button < 0 || button >= kButtons || buttons[button] == down) return;
    buttons[button] = down;
    (down ? buttonDown : buttonUp)[button] = true;
  }

  void SetKey(int key, bool down) {
    if (key <= 0 || key >= kKeys || keys[key] == down) return;
    keys[key] = down;
    (down ? keyDown : keyUp)[key] = true;
  }

  void ApplyTouch(const Fed& fed) {
    auto found =
        std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == fed.code; });
    if (fed.phase == TouchPhase::Began) {
      // A finger already listed starts again in its own entry, so an id does not appear twice.
      if (found == touches.end())
        found = touches.insert(touches.end(), Touch{fed.code, fed.position, {0, 0}, fed.phase});
      found->phase = TouchPhase::Began;
      found->position = fed.position;
      // The first finger drives the mouse until it lifts. With 5 down and then 7, the mouse
      // follows 5; when 5 lifts, 7 does not take over, and only a new press can.
      if (primaryFinger < 0) {
        primaryFinger = fed.code;
        mouse = fed.position;
        mousePresent = true;
        SetButton(0, true);
      }
      return;
    }
    if (found == touches.end()) return;
    // Has to come before the position is overwritten. Several moves in one frame add up: x going
    // 10, 13, 18 gives 3 + 5 = 8.
    found->deltaPosition += fed.position - found->position;
    found->position = fed.position;
    // A move in the frame of the press keeps Began, so the start of the touch is not hidden. A
    // lift does replace it: a tap within one frame reads Ended, though the mouse button shows both
    // "Down" and "Up".
    if (found->phase != TouchPhase::Began || fed.phase != TouchPhase::Moved) found->phase = fed.phase;
    if (fed.code != primaryFinger) return;
    mouse = fed.position;
    if (fed.phase == TouchPhase::Ended || fed.phase == TouchPhase::Canceled) {
      SetButton(0, false);
      primaryFinger = -1;
    }
  }

  std::vector<Fed> pending;
  std::function<void(const InputFeed&)> listener;
  Vector2 mouse{0};
  bool mousePresent = false;
  // The first array lasts across frames; the other two mark changes and are cleared at the end of
  // each frame.
  std::array<bool, kButtons> buttons{}, buttonDown{}, buttonUp{};
  std::array<bool, kKeys> keys{}, keyDown{}, keyUp{};
  std::vector<Touch> touches;
  // -1 while no finger drives the mouse, so finger ids are expected to be 0 or more.
  int primaryFinger = -1;
};

InputState* State() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? &engine->System<InputState>() : nullptr;
}

template <class Read>
bool ReadOr(Read read) {
  InputState* state = State();
  return state ? read(*state) : false;
}

// The listener hears of a change when it is fed, before it takes effect, and also hears those a
// replay feeds.
void Feed(const InputState::Fed& fed) {
  InputState* state = State();
  if (!state) return;
  state->pending.push_back(fed);
  if (state->listener) state->listener(fed);
}

bool ValidButton(int button) {
  return button >= 0 && button < kButtons;
}
int KeyIndex(KeyCode key) {
  return static_cast<int>(key);
}
bool ValidKey(KeyCode key) {
  return KeyIndex(key) > 0 && KeyIndex(key) < kKeys;
}

}  // namespace

Vector3 Input::mousePosition() {
  InputState* state = State();
  return state ? Vector3(state->mouse, 0) : Vector3(0);
}

bool Input::mousePresent() {
  return ReadOr([](InputState& s) { return s.mousePresent; });
}

// The range test comes first in this and the following readers, since the lambda indexes the array
// unchecked.
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && ReadOr([&](InputState& s) { return s.buttons[button]; });
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && ReadOr([&](InputState& s) { return s.buttonDown[button]; });
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && ReadOr([&](InputState& s) { return s.buttonUp[button]; });
}

bool Input::GetKey(KeyCode key) {
  return ValidKey(key) && ReadOr([&](InputState& s) { return s.keys[KeyIndex(key)]; });
}
bool Input::GetKeyDown(KeyCode key) {
  return ValidKey(key) && ReadOr([&](InputState& s) { return s.keyDown[KeyIndex(key)]; });
}
bool Input::GetKeyUp(KeyCode key) {
  return ValidKey(key) && ReadOr([&](InputState& s) { return s.keyUp[KeyIndex(key)]; });
}
// Mouse buttons count too. It looks at what is held, so a key pressed and released between two
// frames does not show.
bool Input::anyKey() {
  return ReadOr([](InputState& s) {
    return std::find(s.keys.begin(), s.keys.end(), true) != s.keys.end() ||
           std::find(s.buttons.begin(), s.buttons.end(), true) != s.buttons.end();
  });
}

int Input::touchCount() {
  InputState* state = State();
  return state ? static_cast<int>(state->touches.size()) : 0;
}

// The default Touch returned for a bad index has finger 0 and phase Began, so it looks like a real
// press; check touchCount first. Indexes shift as touches end, so follow a finger by its fingerId.
Touch Input::GetTouch(int index) {
  InputState* state = State();
  if (!state || index < 0 || index >= static_cast<int>(state->touches.size())) return Touch{};
  return state->touches[index];
}

void Input::FeedPointerPosition(Vector2 pixels) {
  engine::Feed({InputFeed::Kind::Position, 0, false, pixels});
}
void Input::FeedPointerButton(int button, bool down) {
  engine::Feed({InputFeed::Kind::Button, button, down, {}});
}
void Input::FeedKey(KeyCode key, bool down) {
  engine::Feed({InputFeed::Kind::Key, KeyIndex(key), down, {}});
}
void Input::FeedTouch(int fingerId, TouchPhase phase, Vector2 pixels) {
  engine::Feed({InputFeed::Kind::Touch, fingerId, false, pixels, phase});
}
void Input::FeedReleaseAll() {
  engine::Feed({InputFeed::Kind::ReleaseAll, 0, false, {}});
}
void Input::Feed(const InputFeed& feed) {
  // The qualifier picks the function above; a plain Feed would call this method again without end.
  engine::Feed(feed);
}
// Replaces the previous listener. It belongs to the current engine's state, so with no current
// engine the call does nothing.
void Input::SetFeedListener(std::function<void(const InputFeed&)> listener) {
  if (InputState* state = State()) state->listener = std::move(listener);
}

}  // namespace engine
