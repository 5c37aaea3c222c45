/*
 * Gives static access to the clock, frame-rate target and quit flag of the current engine. Nothing
 * is stored here: each call looks up Engine::Current() again, so values follow whichever engine is
 * current.
 */
#include "platform/loop/time.h"

#include "platform/loop/engine.h"

namespace engine {
namespace {
Engine::Clock& ClockOf() {
  return Engine::Current().clock();
}
}  // namespace

float Time::deltaTime() {
  return ClockOf().deltaTime;
}
float Time::unscaledDeltaTime() {
  return ClockOf().unscaledDeltaTime;
}
double Time::time() {
  return ClockOf().time;
}
double Time::unscaledTime() {
  return ClockOf().unscaledTime;
}
float Time::fixedDeltaTime() {
  return ClockOf().fixedDeltaTime;
}
float Time::timeScale() {
  return ClockOf().timeScale;
}
void Time::SetTimeScale(float scale) {
  // A negative scale is stored as 0, so -2 has the same effect as 0.
  ClockOf().timeScale = scale < 0 ? 0 : scale;
}
float Time::maximumDeltaTime() {
  return ClockOf().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
  ClockOf().maximumDeltaTime = seconds;
}
uint64_t Time::frameCount() {
  return ClockOf().frameCount;
}
bool Time::inFixedTimeStep() {
  return ClockOf().inFixedStep;
}

int Application::targetFrameRate() {
  return Engine::Current().targetFrameRate;
}
void Application::SetTargetFrameRate(int fps) {
  Engine::Current().targetFrameRate = fps;
}
void Application::Quit() {
  // Only raises a flag; the caller carries on after this returns.
  Engine::Current().quitRequested = true;
}
bool Application::quitRequested() {
  return Engine::Current().quitRequested;
}

}  // namespace engine
