/*
 * Turns weak, strong and default vibration requests into calls on a vibration device. Each goes
 * through Fire, which checks the player's switch and the shared interval, then passes the device
 * to the request. Exceptions derived from std::exception are logged and handed to OnError.
 */
#include "platform/device/vibrator.h"

#include <chrono>
#include <string>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/loop/time.h"

namespace Tovax::HyperCasual {

Vibrator& Vibrator::Instance() {
  static Vibrator instance;
  return instance;
}

Vibrator::Vibrator(engine::VibrationDevice* device, Clock clock)
    : device_(device), clock_(std::move(clock)), enabled_(Device().HasVibrator()) {}

// Looked up at each request, so with no fixed device a newly installed one takes effect at once.
engine::VibrationDevice& Vibrator::Device() const {
  return device_ ? *device_ : engine::VibrationDevice::Current();
}

double Vibrator::Now() const {
  if (clock_) return clock_();
  if (engine::Engine::CurrentOrNull()) return engine::Time::unscaledTime();
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool Vibrator::CheckInterval() const {
  // The initial minus infinity lets the first request through.
  double elapsed = Now() - lastFireTime;
  // A clock that went back (a new game clock) counts as a long pause.
  return elapsed >= minInterval || elapsed < 0;
}

void Vibrator::Fire(const std::function<void(engine::VibrationDevice&)>& request) {
  if (!allowed_ || !CheckInterval()) return;
  // Stored before the request runs, so a failed vibration also starts the interval.
  lastFireTime = Now();
  try {
    request(Device());
  } catch (const std::exception& error) {
    OnErrorInner(error);
  }
}

void Vibrator::VibrateWeak() {
  Fire([this](engine::VibrationDevice& device) { device.Vibrate(AndroidWeakDuration); });
}

void Vibrator::VibrateStrong() {
  Fire([this](engine::VibrationDevice& device) { device.Vibrate(AndroidStrongDuration); });
}

void Vibrator::VibrateDefault() {
  Fire([](engine::VibrationDevice& device) { device.VibrateDefault(); });
}

void Vibrator::OnErrorInner(const std::exception& error) {
  engine::Log::Error(std::string("vibration failed: ") + error.what());
  if (OnError) OnError(error);
}

}  // namespace Tovax::HyperCasual
