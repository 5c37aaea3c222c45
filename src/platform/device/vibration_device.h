#pragma once
// The device that vibrates: a phone's vibrator, a game controller's rumble, or nothing. Requests are
// counted by every device so that a run without hardware still shows what was asked for.
#include <memory>

namespace engine {

class VibrationDevice {
 public:
  virtual ~VibrationDevice() = default;
  // Whether the device can vibrate at all.
  virtual bool HasVibrator() const = 0;
  // Vibrates for `milliseconds`.
  void Vibrate(long milliseconds) {
    ++requests_;
    lastMilliseconds_ = milliseconds;
    DoVibrate(milliseconds);
  }
  // The platform's default handheld vibration.
  void VibrateDefault() {
    ++defaultRequests_;
    DoVibrateDefault();
  }

  int requests() const { return requests_; }
  int defaultRequests() const { return defaultRequests_; }
  long lastMilliseconds() const { return lastMilliseconds_; }

  // The device in use: the one installed last, else a device that only counts.
  static VibrationDevice& Current();
  // Installs `device` (null: back to the counting device).
  static void Install(std::unique_ptr<VibrationDevice> device);

 protected:
  virtual void DoVibrate(long milliseconds) = 0;
  virtual void DoVibrateDefault() = 0;

 private:
  int requests_ = 0;
  int defaultRequests_ = 0;
  long lastMilliseconds_ = 0;
};

// No hardware: answers that there is no vibrator and only counts.
class CountingVibrationDevice : public VibrationDevice {
 public:
  bool HasVibrator() const override { return false; }

 protected:
  void DoVibrate(long) override {}
  void DoVibrateDefault() override {}
};

}  // namespace engine
