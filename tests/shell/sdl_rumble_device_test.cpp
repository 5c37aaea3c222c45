// The desktop vibration device: without a game controller it only counts what was asked.
#include "backend/device/sdl_rumble_device.h"

#include <gtest/gtest.h>

#include "platform/device/vibrator.h"

namespace {

TEST(SdlRumbleDeviceTest, WithoutAControllerRequestsAreCountedAndNothingElseHappens) {
  if (SDL_NumJoysticks() > 0) GTEST_SKIP() << "a game controller is attached";
  engine::SdlRumbleDevice device;
  EXPECT_FALSE(device.HasVibrator());
  device.Vibrate(5);
  device.Vibrate(100);
  device.VibrateDefault();
  // Default requests have their own counter and leave the last duration alone, so it stays at 100
  // from the second timed call.
  EXPECT_EQ(device.requests(), 2);
  EXPECT_EQ(device.defaultRequests(), 1);
  EXPECT_EQ(device.lastMilliseconds(), 100);
}

TEST(SdlRumbleDeviceTest, InstalledItServesTheVibrator) {
  engine::SdlRumbleDevice::Install();
  double now = 0;
  // A null device makes the vibrator use the currently installed one.
  Tovax::HyperCasual::Vibrator vibrator(nullptr, [&] { return now; });
  vibrator.VibrateStrong();
  EXPECT_EQ(engine::VibrationDevice::Current().requests(), 1);
  EXPECT_EQ(engine::VibrationDevice::Current().lastMilliseconds(), 100);
  // The installed device is shared by the whole process, so it is removed before other tests run.
  engine::VibrationDevice::Install(nullptr);
}

}  // namespace
