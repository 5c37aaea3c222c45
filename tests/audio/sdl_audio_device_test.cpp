#include "backend/audio/sdl_audio_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "backend/audio/background_audio_output.h"
#include "platform/audio/audio_clock.h"

#include "audio/test_clips.h"

namespace engine {
namespace {

class SdlAudioDeviceTest : public ::testing::Test {
 protected:
  // The dummy driver needs no sound card; it pulls in real time on SDL's own thread.
  void SetUp() override { ::setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlAudioDeviceTest, OpensAStereoMixerAndClosesCleanly) {
  SdlAudioDevice device;
  ASSERT_TRUE(device.Open(44100, 512));
  ASSERT_NE(device.mixer(), nullptr);
  EXPECT_EQ(device.mixer()->channels(), 2);
  EXPECT_GT(device.mixer()->frequency(), 0);
  device.Close();
  EXPECT_FALSE(device.isOpen());
  EXPECT_EQ(device.mixer(), nullptr);
  ASSERT_TRUE(device.Open(44100, 512));  // and opens again
}

TEST_F(SdlAudioDeviceTest, CallbackRendersWhatTheGameSidePublished) {
  SdlAudioDevice device;
  ASSERT_TRUE(device.Open(44100, 512));
  device.mixer()->Publish(
      {VoiceState{1, 1, testing::ConstantClip(0.25f, 44100, 44100), 1.0f, 1.0f, true, 0.0}});

  std::vector<float> stream(64 * 2, 1.0f);
  // Holding the device lock keeps SDL's thread out of the callback while the test calls it.
  SDL_LockAudioDevice(device.id());
  SdlAudioDevice::FillStream(&device, reinterpret_cast<Uint8*>(stream.data()),
                             static_cast<int>(stream.size() * sizeof(float)));
  SDL_UnlockAudioDevice(device.id());
  for (float sample : stream) EXPECT_FLOAT_EQ(sample, 0.25f);
}

TEST_F(SdlAudioDeviceTest, FailsWithAnErrorWhenNoDriverWorks) {
  ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  SdlAudioDevice device;
  EXPECT_FALSE(device.Open());
  EXPECT_FALSE(device.isOpen());
}

// The device opens on its own thread; the audio system gets the mixer at a poll after that, and never one
// from a device that did not open.
TEST_F(SdlAudioDeviceTest, OpenedInTheBackgroundTheMixerReachesTheAudioSystemAtAPoll) {
  for (const char* driver : {"dummy", "no_such_driver"}) {
    ::setenv("SDL_AUDIODRIVER", driver, 1);
    ManualAudioClock clock;
    AudioSystem system(clock);
    SdlAudioDevice device;
    {
      BackgroundAudioOutput output(device);
      while (!output.Poll(system)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      EXPECT_TRUE(output.Poll(system)) << driver;
    }
    EXPECT_EQ(device.isOpen(), std::string(driver) == "dummy") << driver;
    EXPECT_EQ(system.output(), device.mixer()) << driver;
    system.SetOutput(nullptr);
  }
}

}  // namespace
}  // namespace engine
