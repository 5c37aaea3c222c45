#pragma once
// Clocks of the running engine. Game time is scaled by the time scale and each step is clamped to
// the maximum frame step; real time is not scaled.
#include <cstdint>

namespace engine {

class Time {
 public:
  static float deltaTime();  // fixedDeltaTime inside a fixed step
  static float unscaledDeltaTime();
  static double time();          // game time since start
  static double unscaledTime();  // real time since start
  static double realtimeSinceStartup() { return unscaledTime(); }
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static uint64_t frameCount();
  static bool inFixedTimeStep();
};

// Application-wide settings and requests.
class Application {
 public:
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
  static void Quit();
  static bool quitRequested();
};

}  // namespace engine
