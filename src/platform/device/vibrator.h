#pragma once
// The vibration front end that gameplay calls: short weak or strong vibrations, never two within
// 0.125 seconds, so that callers may ask on every physics step.
#include <exception>
#include <functional>
#include <limits>

#include "platform/device/vibration_device.h"

namespace Tovax::HyperCasual {

class Vibrator {
 public:
  // Seconds on a clock that only moves forward.
  using Clock = std::function<double()>;

  // The single instance, created on first use, on the current vibration device and the game's real
  // clock.
  static Vibrator& Instance();

  // `device` null: the vibration device current at each request. `clock` empty: the running engine's
  // real-time clock, else the machine's steady clock.
  explicit Vibrator(engine::VibrationDevice* device = nullptr, Clock clock = {});

  // Whether the device had a vibrator when this was created (not consulted by the vibrate operations).
  bool Enabled() const { return enabled_; }

  int AndroidWeakDuration = 5;      // milliseconds
  int AndroidStrongDuration = 100;  // milliseconds
  bool IosOldVibratorReplacementEnabled = false;
  bool IosHasOldVibrator = false;
  std::function<void(const std::exception&)> OnError;

  // The player's vibration switch: while off, requests do nothing (and start no interval).
  bool allowed() const { return allowed_; }
  void SetAllowed(bool allowed) { allowed_ = allowed; }

  void VibrateWeak();
  void VibrateStrong();
  void VibrateDefault();

 private:
  static constexpr double minInterval = 0.125;
  bool CheckInterval() const;
  void Fire(const std::function<void(engine::VibrationDevice&)>& request);
  void OnErrorInner(const std::exception& error);
  engine::VibrationDevice& Device() const;
  double Now() const;

  engine::VibrationDevice* device_;
  Clock clock_;
  bool enabled_;
  bool allowed_ = true;
  double lastFireTime = -std::numeric_limits<double>::infinity();
};

}  // namespace Tovax::HyperCasual
