/*
 * Drives the Android vibrator service through JNI. The constructor looks the service up and keeps
 * it as a global reference; later calls get the thread's environment from Env() and find the Java
 * method by name. Without an environment or a service, HasVibrator() answers false and vibration
 * requests do nothing.
 */
#ifdef __ANDROID__
#include "platform/device/android_vibration_device.h"

#include "platform/log/log.h"

namespace engine {

AndroidVibrationDevice::AndroidVibrationDevice(JavaVM* vm, jobject activity) : vm_(vm) {
  JNIEnv* env = Env();
  if (!env || !activity) return;
  activity_ = env->NewGlobalRef(activity);
  jclass activityClass = env->GetObjectClass(activity_);
  jmethodID getSystemService =
      env->GetMethodID(activityClass, "getSystemService", "(Ljava/lang/String;)Ljava/lang/Object;");
  jstring name = env->NewStringUTF("vibrator");
  jobject service = env->CallObjectMethod(activity_, getSystemService, name);
  env->DeleteLocalRef(name);
  env->DeleteLocalRef(activityClass);
  // A pending Java exception must be cleared before ordinary JNI calls can continue; vibrator_
  // stays null, which the other methods check.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    Log::Warning("vibration: the vibrator service is not available");
    return;
  }
  if (service) {
    // The local reference is valid only in this thread and native call, so a global one is needed
    // to keep the service.
    vibrator_ = env->NewGlobalRef(service);
    env->DeleteLocalRef(service);
  }
}

AndroidVibrationDevice::~AndroidVibrationDevice() {
  if (JNIEnv* env = Env()) {
    if (vibrator_) env->DeleteGlobalRef(vibrator_);
    if (activity_) env->DeleteGlobalRef(activity_);
  }
}

// A JNIEnv belongs to one thread, so it is fetched for each use rather than stored. A thread the
// VM does not know yet is attached first.
JNIEnv* AndroidVibrationDevice::Env() const {
  JNIEnv* env = nullptr;
  if (vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_EDETACHED)
    vm_->AttachCurrentThread(&env, nullptr);
  return env;
}

bool AndroidVibrationDevice::HasVibrator() const {
  JNIEnv* env = Env();
  if (!env || !vibrator_) return false;
  jclass vibratorClass = env->GetObjectClass(vibrator_);
  jmethodID hasVibrator = env->GetMethodID(vibratorClass, "hasVibrator", "()Z");
  bool has = env->CallBooleanMethod(vibrator_, hasVibrator);
  env->DeleteLocalRef(vibratorClass);
  // If the call threw, its result means nothing and is dropped.
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return false;
  }
  return has;
}

void AndroidVibrationDevice::DoVibrate(long milliseconds) {
  JNIEnv* env = Env();
  if (!env || !vibrator_) return;
  jclass vibratorClass = env->GetObjectClass(vibrator_);
  jmethodID vibrate = env->GetMethodID(vibratorClass, "vibrate", "(J)V");
  // The Java parameter is 64 bits wide while long can be 32, and a variadic call does not convert
  // it, so the cast is required.
  env->CallVoidMethod(vibrator_, vibrate, static_cast<jlong>(milliseconds));
  env->DeleteLocalRef(vibratorClass);
  if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace engine
#endif
