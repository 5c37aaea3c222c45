/*
 * Passes vibration requests to one SDL game controller that is looked for only when needed.
 * Queries and requests both go through Controller(), which keeps an attached controller open and
 * otherwise closes it and searches again, so a change of hardware is noticed at the next call. If
 * SDL's controller support did not start, that lookup gives null and nothing rumbles.
 */
#include "backend/device/sdl_rumble_device.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"

namespace engine {

SdlRumbleDevice::SdlRumbleDevice() {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Info(std::string("vibration: no game controller support (") + SDL_GetError() +
              "); requests are only counted");
    return;
  }
  initialized_ = true;
}

SdlRumbleDevice::~SdlRumbleDevice() {
  // The controller is closed first, as its handle belongs to the subsystem that is shut down next.
  if (controller_) SDL_GameControllerClose(controller_);
  if (initialized_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlRumbleDevice::Install() {
  VibrationDevice::Install(std::make_unique<SdlRumbleDevice>());
}

SDL_GameController* SdlRumbleDevice::Controller() const {
  if (!initialized_) return nullptr;
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  // Lets SDL notice newly plugged controllers before the loop counts them.
  SDL_GameControllerUpdate();
  for (int index = 0; index < SDL_NumJoysticks(); ++index) {
    if (!SDL_IsGameController(index)) continue;
    controller_ = SDL_GameControllerOpen(index);
    if (controller_) break;
  }
  return controller_;
}

bool SdlRumbleDevice::HasVibrator() const {
  SDL_GameController* controller = Controller();
  return controller && SDL_GameControllerHasRumble(controller);
}

void SdlRumbleDevice::DoVibrate(long milliseconds) {
  SDL_GameController* controller = Controller();
  if (!controller) return;
  // Clamping comes before the unsigned cast, where -1 would turn into a huge duration. A request
  // of 30 ms runs the high motor alone, while 400 ms runs both.
  Uint32 duration = static_cast<Uint32>(std::clamp(milliseconds, 0L, 10000L));
  // A short request is felt as a light buzz on the high-frequency motor; longer ones use both.
  Uint16 low = milliseconds >= 50 ? 0xC000 : 0;
  Uint16 high = 0xFFFF;
  SDL_GameControllerRumble(controller, low, high, duration);
}

}  // namespace engine
