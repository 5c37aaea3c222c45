/*
 * Holds the one installed device in a function-local static, built on first use, so Current() has
 * a device even before Install() is called.
 */
#include "platform/device/vibration_device.h"

namespace engine {
namespace {
std::unique_ptr<VibrationDevice>& Installed() {
  static std::unique_ptr<VibrationDevice> device = std::make_unique<CountingVibrationDevice>();
  return device;
}
}  // namespace

VibrationDevice& VibrationDevice::Current() {
  return *Installed();
}

void VibrationDevice::Install(std::unique_ptr<VibrationDevice> device) {
  // Replacing the pointer destroys the previous device and its counts, so references obtained
  // earlier from Current() become invalid.
  Installed() = device ? std::move(device) : std::make_unique<CountingVibrationDevice>();
}

}  // namespace engine
