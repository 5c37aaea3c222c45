#pragma once
// A direct bridge to the Android vibrator service (Android builds only). The app's Android entry point
// hands over the Java VM and the running activity once; the service is looked up on first use.
#ifdef __ANDROID__
#include <jni.h>

#include <memory>

#include "platform/device/android_vibration_device.h"

class AndroidVibrator {
 public:
  static void Attach(JavaVM* vm, jobject currentActivity);
  static void Vibrate(long milliseconds);

 private:
  static bool isAndroid() { return true; }
  static std::unique_ptr<engine::AndroidVibrationDevice>& vibrator();
  static JavaVM* vm_;
  static jobject currentActivity_;
};
#endif
