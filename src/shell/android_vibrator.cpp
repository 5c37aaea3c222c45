/*
 * Passes vibration requests to a device object built from the Java VM and activity that Attach
 * stores; Attach must come first.
 */
#ifdef __ANDROID__
#include "shell/android_vibrator.h"

JavaVM* AndroidVibrator::vm_ = nullptr;
jobject AndroidVibrator::currentActivity_ = nullptr;

void AndroidVibrator::Attach(JavaVM* vm, jobject currentActivity) {
  vm_ = vm;
  currentActivity_ = currentActivity;
}

std::unique_ptr<engine::AndroidVibrationDevice>& AndroidVibrator::vibrator() {
  static std::unique_ptr<engine::AndroidVibrationDevice> service;
  // Until both handles are set the pointer stays empty, Vibrate does nothing, and the next call
  // tries again.
  if (!service && vm_ && currentActivity_)
    service = std::make_unique<engine::AndroidVibrationDevice>(vm_, currentActivity_);
  return service;
}

void AndroidVibrator::Vibrate(long milliseconds) {
  if (auto& service = vibrator()) service->Vibrate(milliseconds);
}
#endif
