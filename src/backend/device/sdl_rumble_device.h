#pragma once
// Vibration on the desktop: rumbles the first game controller SDL finds; with none plugged in it only
// counts the requests.
#include <SDL.h>

#include "platform/device/vibration_device.h"

namespace engine {

class SdlRumbleDevice : public VibrationDevice {
 public:
  SdlRumbleDevice();
  ~SdlRumbleDevice() override;

  // True while a controller that can rumble is open (looked for again at each request).
  bool HasVibrator() const override;

  // Installs a new SdlRumbleDevice as the current vibration device.
  static void Install();

 protected:
  void DoVibrate(long milliseconds) override;
  void DoVibrateDefault() override { DoVibrate(kDefaultMilliseconds); }

 private:
  static constexpr long kDefaultMilliseconds = 400;
  // The open controller, opening the first one attached when none is.
  SDL_GameController* Controller() const;

  bool initialized_ = false;
  mutable SDL_GameController* controller_ = nullptr;
};

}  // namespace engine
