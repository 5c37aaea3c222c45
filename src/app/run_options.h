#pragma once
// What one run of the game was asked to do (from the command line).
#include <cstdint>
#include <string>

namespace app {

struct RunOptions {
  bool headless = false;
  double seconds = 0;  // 0: until the window closes (windowed) or 10 s (headless)
  int frames = 0;      // overrides seconds when > 0
  std::string scene;
  std::string dataDir;
  uint32_t seed = 12345;
  std::string inputFile;
  std::string screenshot;
  int width = 540;
  int height = 960;
  bool quiet = false;
  int safeAreaTop = 0;  // simulated screen insets in pixels (notched screens)
  int safeAreaBottom = 0;
  std::string captureFile;      // record the run as a replayable capture
  bool watch = false;           // reload the scene when its files change
  bool replaysCapture = false;  // inputFile is a capture: the window's own input is not used
};

std::string DefaultScenePath();

}  // namespace app
