#pragma once
// `village record`: plays the game on the fixed clock (one game frame per video frame), draws every
// frame off-screen with the tap cursor overlay, mixes the game's own sound in step with the frames,
// and writes H.264 + AAC into an MP4:
//
//   village record --out promo.mp4 --scene assets/scenes/promo.json --seconds 8
//   village record --out bug.mp4 --input run.json --size 540x960 --fps 60
//   village record --out bot.mp4 --autoplay --seconds 60
//
// Option problems (an unwritable path, a size or rate the encoder cannot take, a missing encoder)
// exit 2 before any frame runs; a failure half way removes the unfinished file and exits 1.
#include <string>

#include "app/run_options.h"

namespace CLI {
class App;
}

namespace app {

struct RecordOptions {
  std::string out;
  std::string size = "540x960";
  int fps = 30;
  int quality = 18;  // x264 constant quality
  std::string preset = "veryfast";
  std::string cursor =
      "auto";             // auto: the scene's overlay, and one for --input or --autoplay touches; on; off
  bool autoplay = false;  // the autoplay bot plays
  RunOptions run;
};

class RecordCommand {
 public:
  // Registers the subcommand with `cli`.
  explicit RecordCommand(CLI::App& cli);
  bool parsed() const;
  // Runs it; the process's exit code.
  int Run();
  // Records the replay of a capture (`run.inputFile`) into `out`: at 60 fps, in the capture's screen size,
  // from the state it began in.
  int RunCapture(const std::string& out, const RunOptions& run);

 private:
  CLI::App* command_ = nullptr;
  RecordOptions options_;
};

}  // namespace app
