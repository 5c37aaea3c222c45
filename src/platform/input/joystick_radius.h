#pragma once
// The running scene's joystick radius in screen pixels, measured as the joystick measures it: scripted
// and autoplay fingers use it to turn a wanted stick value into a drag.

namespace engine {

// 100 when no joystick is running.
float RunningJoystickRadiusPixels();

}  // namespace engine
