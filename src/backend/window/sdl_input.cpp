/*
 * Feeds SDL mouse, touch and keyboard events into the engine's Input, with positions turned into
 * drawable pixels counted from the lower left. SetSizes has to run before the first event and
 * after each size change, as Feed scales every position with the stored sizes. Feed picks the
 * branch by event type, and KeyFor translates the key codes.
 */
#include "backend/window/sdl_input.h"

#include "platform/input/input.h"

namespace backend {

using engine::Input;
using engine::KeyCode;

// Sizes of zero or less become 1, so the divisions in ToPixelX and ToPixelY never divide by zero.
void SdlInput::SetSizes(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  windowWidth_ = windowWidth > 0 ? windowWidth : 1;
  windowHeight_ = windowHeight > 0 ? windowHeight : 1;
  pixelWidth_ = pixelWidth > 0 ? pixelWidth : 1;
  pixelHeight_ = pixelHeight > 0 ? pixelHeight : 1;
}

float SdlInput::ToPixelX(float windowX) const {
  return windowX * pixelWidth_ / windowWidth_;
}
// SDL counts y downward from the top, the engine upward from the bottom, hence the subtraction.
// With a window 960 high and a drawable 1920 high, y 240 gives 1920 - 480 = 1440.
float SdlInput::ToPixelY(float windowY) const {
  return pixelHeight_ - windowY * pixelHeight_ / windowHeight_;
}

// Goes by the physical key, not the letter printed on it. The three range mappings need KeyCode to
// number its letters, its digits 1 to 9 and its function keys without gaps, as SDL does.
KeyCode SdlInput::KeyFor(SDL_Scancode scancode) {
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (scancode - SDL_SCANCODE_A));
  if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (scancode - SDL_SCANCODE_1));
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (scancode - SDL_SCANCODE_F1));
  switch (scancode) {
    // SDL places 0 after 9, so it falls outside the digit range above.
    case SDL_SCANCODE_0:
      return KeyCode::Alpha0;
    case SDL_SCANCODE_SPACE:
      return KeyCode::Space;
    case SDL_SCANCODE_RETURN:
      return KeyCode::Return;
    case SDL_SCANCODE_ESCAPE:
      return KeyCode::Escape;
    case SDL_SCANCODE_BACKSPACE:
      return KeyCode::Backspace;
    case SDL_SCANCODE_TAB:
      return KeyCode::Tab;
    case SDL_SCANCODE_LSHIFT:
      return KeyCode::LeftShift;
    case SDL_SCANCODE_RSHIFT:
      return KeyCode::RightShift;
    case SDL_SCANCODE_LCTRL:
      return KeyCode::LeftControl;
    case SDL_SCANCODE_RCTRL:
      return KeyCode::RightControl;
    case SDL_SCANCODE_UP:
      return KeyCode::UpArrow;
    case SDL_SCANCODE_DOWN:
      return KeyCode::DownArrow;
    case SDL_SCANCODE_LEFT:
      return KeyCode::LeftArrow;
    case SDL_SCANCODE_RIGHT:
      return KeyCode::RightArrow;
    default:
      return KeyCode::None;
  }
}

bool SdlInput::Feed(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;  // touches arrive as finger events
      Input::FeedPointerPosition({ToPixelX(float(event.motion.x)), ToPixelY(float(event.motion.y))});
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      int button = event.button.button == SDL_BUTTON_LEFT     ? 0
                   : event.button.button == SDL_BUTTON_RIGHT  ? 1
                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                              : -1;
      // The position goes in before the button, so that a press counts at the place of the click
      // even when no motion event came first. Buttons other than left, right and middle move the
      // pointer only.
      Input::FeedPointerPosition({ToPixelX(float(event.button.x)), ToPixelY(float(event.button.y))});
      if (button >= 0) Input::FeedPointerButton(button, event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      engine::TouchPhase phase = event.type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                 : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                              : engine::TouchPhase::Moved;
      // Finger coordinates are fractions of the window from 0 to 1, so they scale straight to
      // pixels without the window size.
      engine::Vector2 at(event.tfinger.x * pixelWidth_, (1 - event.tfinger.y) * pixelHeight_);
      Input::FeedTouch(static_cast<int>(event.tfinger.fingerId), phase, at);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A held key repeats its down event; only the first one is fed, but the repeats still count
      // as handled input.
      if (event.key.repeat) return true;
      KeyCode key = KeyFor(event.key.keysym.scancode);
      if (key != KeyCode::None) Input::FeedKey(key, event.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace backend
