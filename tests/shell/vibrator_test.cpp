// The vibration front end: weak, strong and default requests through the device, at most one per
// 0.125 seconds.
#include "platform/device/vibrator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/log/log.h"

namespace {

using Tovax::HyperCasual::Vibrator;

// Overrides the protected hooks behind the base class's public calls, so the base's request
// counters still work. A default request is recorded as -1, and a failing one throws before
// anything is recorded.
class RecordingDevice : public engine::VibrationDevice {
 public:
  bool HasVibrator() const override { return true; }
  std::vector<long> durations;
  bool fail = false;

 protected:
  void DoVibrate(long milliseconds) override {
    if (fail) throw std::runtime_error("service gone");
    durations.push_back(milliseconds);
  }
  void DoVibrateDefault() override { durations.push_back(-1); }
};

class VibratorTest : public testing::Test {
 protected:
  // The device and the clock come before the vibrator because its initializer uses both. Tests
  // move time by assigning to now.
  RecordingDevice device;
  double now = 100;
  Vibrator vibrator{&device, [this] { return now; }};
};

TEST_F(VibratorTest, RequestsWithinAnEighthOfASecondAreDropped) {
  // The gate is measured from the last request that fired, and a dropped one does not restart it.
  // 0.13 fires although 0.1 was just refused; 0.25 is only 0.12 after 0.13 and is dropped.
  const std::pair<double, bool> table[] = {
      {0.0, true}, {0.1, false}, {0.13, true}, {0.25, false}, {0.255, true}};
  double start = now;
  int expected = 0;
  for (const auto& [at, fires] : table) {
    now = start + at;
    vibrator.VibrateWeak();
    expected += fires ? 1 : 0;
    EXPECT_EQ(static_cast<int>(device.durations.size()), expected) << "at " << at;
  }
}

TEST_F(VibratorTest, WeakStrongAndDefaultUseTheirDurations) {
  vibrator.AndroidStrongDuration = 120;
  vibrator.VibrateWeak();
  // Each 0.2 second step clears the gate, so the next request is not dropped.
  now += 0.2;
  vibrator.VibrateStrong();
  now += 0.2;
  vibrator.VibrateDefault();
  EXPECT_EQ(device.durations, (std::vector<long>{5, 120, -1}));
  EXPECT_EQ(device.requests(), 2);
  EXPECT_EQ(device.defaultRequests(), 1);
  EXPECT_TRUE(vibrator.Enabled());
}

TEST_F(VibratorTest, TheGateIsSharedByEveryKindOfRequest) {
  vibrator.VibrateStrong();
  now += 0.05;
  vibrator.VibrateWeak();
  vibrator.VibrateDefault();
  EXPECT_EQ(device.durations, (std::vector<long>{100}));
}

TEST_F(VibratorTest, DeviceFailuresAreLoggedAndPassedOn) {
  device.fail = true;
  std::string seen;
  vibrator.OnError = [&](const std::exception& error) { seen = error.what(); };
  engine::LogCapture log;
  // The exception must not leave this call; its text reaches both OnError and the log.
  vibrator.VibrateWeak();
  EXPECT_EQ(seen, "service gone");
  EXPECT_TRUE(log.Contains("service gone"));
}

TEST(VibratorDeviceTest, WithoutHardwareRequestsAreOnlyCounted) {
  engine::VibrationDevice::Install(nullptr);
  engine::VibrationDevice& device = engine::VibrationDevice::Current();
  // The shared device may already have counted requests, so the test compares against the number
  // before its own.
  int before = device.requests();
  double now = 0;
  Vibrator vibrator(nullptr, [&] { return now; });
  EXPECT_FALSE(vibrator.Enabled());
  vibrator.VibrateWeak();
  EXPECT_EQ(device.requests(), before + 1);
  EXPECT_EQ(device.lastMilliseconds(), 5);
}

TEST(VibratorDeviceTest, TheSharedInstanceIsCreatedOnce) {
  EXPECT_EQ(&Vibrator::Instance(), &Vibrator::Instance());
}

}  // namespace
