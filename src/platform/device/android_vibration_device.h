#pragma once
// The Android vibrator service behind the vibration device interface (Android builds only).
#ifdef __ANDROID__
#include <jni.h>

#include "platform/device/vibration_device.h"

namespace engine {

class AndroidVibrationDevice : public VibrationDevice {
 public:
  // `activity` is the running activity (a global reference is taken); the vibrator service is looked
  // up once, here.
  AndroidVibrationDevice(JavaVM* vm, jobject activity);
  ~AndroidVibrationDevice() override;

  bool HasVibrator() const override;

 protected:
  void DoVibrate(long milliseconds) override;
  void DoVibrateDefault() override { DoVibrate(kDefaultMilliseconds); }

 private:
  static constexpr long kDefaultMilliseconds = 400;
  JNIEnv* Env() const;
  JavaVM* vm_;
  jobject activity_ = nullptr;
  jobject vibrator_ = nullptr;
};

}  // namespace engine
#endif
