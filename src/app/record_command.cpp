/*
 * Records a game run as a video by stepping the game once for each picture. The constructor binds
 * the command line to `options_`; RunCapture fills the same options from a capture instead, and
 * both end in Run. Run settles everything that can be refused first, then opens the output file,
 * the session and a hidden window of the picture's size. RecordFrames then moves each drawn frame
 * with its slice of sound into the encode queue, which feeds the output file. The queue has to be
 * finished before the session is stopped and the summary printed.
 */
#include "app/record_command.h"

#include <CLI/CLI.hpp>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "app/number_checks.h"
#include "app/record_progress.h"
#include "app/replay_command.h"
#include "app/run_guard.h"
#include "app/scratch_folder.h"
#include "app/session.h"
#include "app/stop_signal.h"
#include "backend/video/encode_queue.h"
#include "backend/video/frame_capture.h"
#include "backend/video/video_error.h"
#include "backend/video/video_module.h"
#include "backend/video/video_output.h"
#include "backend/window/game_window.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/input/capture/capture_replay.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/storage/data_folder.h"
#include "play/autoplay_run.h"
#include "promo/cursor.h"

namespace app {
namespace {

// Used when neither a length nor a timeline with events says how long to record.
constexpr double kDefaultSeconds = 10.0;
constexpr double kTimelineTailSeconds = 1.0;  // after the timeline's last event
constexpr int kMaxSide = 4096;
// The values --preset accepts, from the fastest encoding to the slowest; anything else is refused
// while parsing.
const std::vector<std::string> kPresets = {"ultrafast", "superfast", "veryfast", "faster",  "fast",
                                           "medium",    "slow",      "slower",   "veryslow"};

// Returns the exit code, so a caller can report and leave in one statement.
int Refuse(const std::string& message) {
  std::fprintf(stderr, "village record: %s\n", message.c_str());
  return 2;
}

// The checks that need no frame: a problem exits 2 before anything runs.
int CheckOptions(const RecordOptions& options, const backend::VideoEncoderFactory& encoder,
                 backend::VideoSettings& settings) {
  // `settings` is filled as the checks go, so it is complete only when the function returns 0.
  if (!backend::ParseSize(options.size, settings.width, settings.height) || settings.width > kMaxSide ||
      settings.height > kMaxSide)
    return Refuse("--size wants WxH up to " + std::to_string(kMaxSide) + ", e.g. 540x960, got \"" +
                  options.size + "\"");
  // yuv420p stores colour at half the width and height; a picture 541 wide would need 270.5 colour
  // samples in a row.
  if (settings.width % 2 || settings.height % 2)
    return Refuse("--size " + options.size + ": H.264 in yuv420p needs an even width and height");
  // Evenness alone would let 0x0 or 8x8 through.
  if (settings.width < 16 || settings.height < 16)
    return Refuse("--size " + options.size + " is too small (16x16 at least)");
  if (options.fps != 30 && options.fps != 60)
    return Refuse("--fps must be 30 or 60, got " + std::to_string(options.fps));
  settings.fps = options.fps;
  settings.crf = options.quality;
  settings.preset = options.preset;
  // An empty string means that every encoder needed is there.
  if (std::string missing = encoder.MissingEncoders(); !missing.empty()) return Refuse(missing);
  std::filesystem::path out(options.out);
  std::error_code error;
  // The error_code form does not throw. A path that does not exist yet is simply not a folder, so
  // a new file name passes.
  if (std::filesystem::is_directory(out, error))
    return Refuse(options.out + " is a folder; --out wants a file name");
  return 0;
}

// Zero means that there is no timeline to measure and the caller should use its default. Otherwise
// a last event at 4.5 s gives 5.5 s, so the effect of the final touch is still seen.
double TimelineSeconds(const RunOptions& run) {
  if (run.inputFile.empty()) return 0;
  try {
    InputTimeline timeline = InputTimeline::Load(run.inputFile);
    if (timeline.events().empty()) return 0;
    // Takes the final entry as the latest one, which relies on the events being in time order.
    return timeline.events().back().time + kTimelineTailSeconds;
  } catch (const InputTimelineError&) {
    return 0;  // the session reports the problem when it loads the timeline
  }
}

// The cursor overlay follows the pointer: the scene's own, and one added for a timeline's touches.
void AddCursorOverlay(Session& session, const RecordOptions& options) {
  // Hides a cursor the scene brings along by switching its object off; the object stays in the
  // scene.
  if (options.cursor == "off") {
    if (auto* cursor = session.engine().scene().FindObjectOfType<Cinema::Cursor>(true))
      cursor->gameObject().SetActive(false);
    return;
  }
  // --cursor accepts only three words, so whatever is neither "off" nor "on" here is "auto", which
  // adds a cursor only where touches come from a timeline or the bot.
  bool wanted = options.cursor == "on" || !options.run.inputFile.empty() || options.autoplay;
  // A scene with its own cursor keeps just that one; adding another would draw two pointers.
  if (!wanted || session.engine().scene().FindObjectOfType<Cinema::Cursor>(true)) return;
  engine::GameObject& overlay = session.engine().scene().CreateGameObject("Cursor");
  overlay.AddComponent<Cinema::Cursor>();
}

// The window has exactly the picture's size and cannot be resized, so its pixels are the video's
// pixels. Without vsync the recording runs as fast as the machine allows and does not wait for a
// screen refresh.
backend::WindowOptions OffscreenWindow(const backend::VideoSettings& settings) {
  backend::WindowOptions window;
  window.width = settings.width;
  window.height = settings.height;
  window.hidden = true;
  window.resizable = false;
  window.vsync = false;
  return window;
}

// What a recording came to: the frames handed to the encoder, and game time divided by real time,
// so 2.0 means 10 s of video took 5 s.
struct Recorded {
  int frames = 0;
  double speed = 0;
};

// One game frame per video frame, on the fixed clock; each frame's picture and its share of the mix
// go to the encoder thread. Paused stretches of a timeline (the game in the background) run no frames
// and are left out of the video. With `autoplay`, the bot steers before every frame.
Recorded RecordFrames(Session& session, const backend::VideoSettings& settings, int frames,
                      backend::EncodeQueue& queue, play::AutoplayRun* autoplay) {
  // The audio system keeps a pointer to this local mixer, so the output must be taken away again
  // on every way out of the function.
  engine::AudioMixer mixer(settings.sampleRate, 2);
  auto& audio = session.engine().System<engine::AudioSystem>();
  audio.SetOutput(&mixer);
  // The game advances by the video's frame time: 1/30 s at 30 fps, 1/60 s at 60. Playback
  // therefore runs at normal speed however long a frame took to make.
  const float step = 1.0f / static_cast<float>(settings.fps);
  const int samples = settings.samplesPerFrame();
  RecordProgress progress(frames, settings.fps);
  Recorded recorded;
  try {
    // Counts recorded frames, not turns of the loop, so paused stretches do not shorten the video.
    // A quit or a stop signal ends it early without an error.
    while (recorded.frames < frames && !session.engine().quitRequested && !StopSignalReceived()) {
      // The bot plays on after the village is complete: a recording is as long as asked.
      if (autoplay) autoplay->BeforeFrame();
      if (!session.Frame(step)) {
        // A pause that never ends would otherwise loop forever, as the frame count no longer
        // rises.
        if (session.PausedForGood()) break;
        continue;
      }
      backend::EncodeQueue::Frame frame = queue.TakeEmpty();
      // Has to follow session.Frame, which draws the picture read here.
      backend::ReadFrameBottomUp(settings.width, settings.height, frame.pixels);
      // Two interleaved channels: if there were 1600 samples per frame, the buffer would hold 3200
      // values.
      frame.samples.resize(static_cast<size_t>(samples) * 2);
      // Exactly one video frame's worth of sound is taken for each picture, which keeps the two in
      // step. Paused turns skip this line as well, so they leave no gap in the sound.
      mixer.Render(frame.samples.data(), samples);
      queue.Push(std::move(frame));
      // Counted only after the push went through, so a frame that failed to queue is not reported.
      progress.Update(++recorded.frames);
    }
  } catch (...) {
    // Detached before rethrowing, because the mixer is destroyed as the exception leaves.
    audio.SetOutput(nullptr);
    progress.Done();
    throw;
  }
  audio.SetOutput(nullptr);
  // Measured before the queue is finished, so the time for its last frames is not included.
  recorded.speed = progress.speed(recorded.frames);
  progress.Done();
  return recorded;
}

// Every frame lasts equally long, so the duration is frames over fps: 240 frames at 30 fps are
// 8.00 s.
void PrintSummary(const backend::VideoOutput& writer, const Recorded& recorded) {
  const backend::VideoSettings& settings = writer.settings();
  std::printf("recorded %s: %d frames (%.2f s) %dx%d at %d fps, H.264 + AAC %d Hz stereo, %.2fx real time\n",
              writer.path().c_str(), recorded.frames, recorded.frames / double(settings.fps), settings.width,
              settings.height, settings.fps, settings.sampleRate, recorded.speed);
}

}  // namespace

// The parser keeps references into `options_`, so this object must not move or go away before
// parsing is over. The size, frame rate and output folder checks wait for Run.
RecordCommand::RecordCommand(CLI::App& cli) {
  command_ = cli.add_subcommand("record", "record the game to an MP4 video (H.264 + AAC) with its sound");
  RunOptions& run = options_.run;
  command_->add_option("--out", options_.out, "MP4 file to write")
      ->required()
      ->check(CLI::Validator(
          [](std::string& path) {
            return path.empty() ? std::string("needs a file path, got an empty one") : "";
          },
          "FILE"));
  command_->add_option("--scene", run.scene, "scene file (default: the village)");
  // Kept so that --autoplay can exclude it: a timeline and the bot would both steer the same game.
  auto* input = command_->add_option("--input", run.inputFile,
                                     "scripted input timeline (JSON); its touches show as the cursor");
  command_
      ->add_flag("--autoplay", options_.autoplay,
                 "the autoplay bot plays (through the joystick, as a finger would)")
      ->excludes(input);
  // Kept for --frames, which excludes it, so that the length has a single source.
  auto* seconds = command_
                      ->add_option("--seconds", run.seconds,
                                   "video seconds (default: the timeline's length + 1 s, else 10)")
                      ->check(FiniteAbove(0, 24 * 3600, "seconds"));
  command_->add_option("--frames", run.frames, "video frames (instead of --seconds)")
      ->check(CLI::PositiveNumber)
      ->excludes(seconds);
  command_->add_option("--size", options_.size, "picture size WxH, even numbers (default 540x960)");
  command_->add_option("--fps", options_.fps, "frame rate: 30 or 60 (default 30)");
  command_->add_option("--data-dir", run.dataDir,
                       "data folder to play from (default: a fresh one of its own, removed afterwards)");
  command_->add_option("--seed", run.seed, "seed of the random source");
  command_
      ->add_option("--quality", options_.quality, "x264 constant quality, 0 (lossless) to 51 (default 18)")
      ->check(CLI::Range(0, 51));
  command_->add_option("--preset", options_.preset, "x264 speed preset (default veryfast)")
      ->check(CLI::IsMember(kPresets));
  command_
      ->add_option("--cursor", options_.cursor,
                   "tap cursor overlay: auto (the scene's own, or one for --input and --autoplay), on, off")
      ->check(CLI::IsMember({"auto", "on", "off"}));
  command_->add_flag("--quiet", run.quiet, "print no summary");
}

// Used without parsing the record flags, so everything not set here, such as quality and preset,
// keeps its default.
int RecordCommand::RunCapture(const std::string& out, const RunOptions& run) {
  options_.out = out;
  // Run refuses any other rate for a capture.
  options_.fps = 60;
  options_.run = run;
  options_.cursor = "off";
  try {
    // Copied out, since the loaded replay is a temporary that is gone after this statement.
    const engine::CaptureStart start = engine::CaptureReplay::Load(run.inputFile).start();
    // Passed as text because Run parses and checks it like a typed --size; an odd width or height
    // is refused there.
    options_.size = std::to_string(start.screenWidth) + "x" + std::to_string(start.screenHeight);
  } catch (const engine::CaptureReplayError& error) {
    return Refuse(error.what());
  }
  return Run();
}

bool RecordCommand::parsed() const {
  return command_->parsed();
}

// Returns 2 for anything refused before the first frame, 1 for a failed recording and 130 for a
// stopped one; otherwise the result of loading or stopping the session.
int RecordCommand::Run() {
  std::string moduleError;
  const backend::VideoEncoderFactory* encoder = backend::VideoModule::Load(moduleError);
  if (!encoder) return Refuse(moduleError);
  backend::VideoSettings settings;
  if (int code = CheckOptions(options_, *encoder, settings)) return code;
  RunOptions& run = options_.run;
  // The session gets the same size as the encoder, so layout and picture agree.
  run.width = settings.width;
  run.height = settings.height;
  bool capture = false;
  if (int code = PrepareCaptureRun(run, &capture)) return code;
  if (capture && settings.fps != 60)
    return Refuse("a capture records at 60 fps (one frame per captured frame)");
  // A capture is left out because it brings its own length.
  if (run.seconds <= 0 && run.frames <= 0 && !capture) {
    double timeline = TimelineSeconds(run);
    run.seconds = timeline > 0 ? timeline : kDefaultSeconds;
  }

  // A data folder of its own, unless given, so that a recording starts from a fresh game (the same run gives
  // the same video) and leaves the player's saves alone; removed afterwards.
  std::optional<ScratchFolder> scratch;
  // `scratch` is declared before the guard, the session and the writer, so it is destroyed after
  // them and the folder outlasts everything that may use it.
  if (run.dataDir.empty()) {
    scratch.emplace("village-record");
    if (!scratch->made()) return Refuse("cannot make a data folder in " + ScratchFolder::Root());
    run.dataDir = scratch->path();
  }
  engine::DataFolder::Set(run.dataDir);
  InstallStopSignals();  // Ctrl-C ends the recording early with a complete file
  RunGuard guard;
  if (std::string error; !guard.Open(error)) return Refuse(error);
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);  // the log file keeps every line

  // Declared outside the try blocks because the failure handler and the summary still read from
  // it. Opening it now also refuses an unwritable path before any frame is run.
  std::unique_ptr<backend::VideoOutput> writer;
  try {
    writer = encoder->Open(options_.out, settings);
  } catch (const backend::VideoError& error) {
    return Refuse(error.what());
  }

  ::setenv("SDL_VIDEODRIVER", "offscreen", 0);  // no display needed, nothing shown
  ::setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);   // stop signals are ours (app/stop_signal.h)
  Session session(run);
  Recorded recorded;
  try {
    // Created after the SDL variables above are set, since SDL reads the driver name when its
    // video starts.
    backend::GameWindow window(session.engine(), OffscreenWindow(settings));
    // A surface of another size would not match the area that is read back for each frame.
    if (window.pixelWidth() != settings.width || window.pixelHeight() != settings.height)
      throw backend::WindowError("the off-screen surface is " + std::to_string(window.pixelWidth()) + "x" +
                                 std::to_string(window.pixelHeight()) + ", not " + options_.size);
    if (int code = session.Load()) return code;
    // Needs the loaded scene, both to look for a cursor and to add one.
    AddCursorOverlay(session, options_);
    window.PumpEvents();
    const int frames = session.FramesToRun(kDefaultSeconds, 1.0f / settings.fps);
    std::optional<play::AutoplayRun> autoplay;
    if (options_.autoplay) {
      // The video's length in minutes plus one to spare: 1800 frames at 30 fps give 1 + 1 = 2.
      autoplay.emplace(session.engine(), frames / double(settings.fps) / 60.0 + 1.0);
      autoplay->PlayOn();
    }
    // Lives inside the try block, so on a failure it is destroyed before the handler asks the
    // writer for its frame count.
    backend::EncodeQueue queue(*writer);
    recorded = RecordFrames(session, settings, frames, queue, autoplay ? &*autoplay : nullptr);
    // Also reached after a quit or a stop signal, so a shortened recording is completed like a
    // full one.
    queue.Finish();
  } catch (const backend::WindowError& error) {
    std::fprintf(stderr, "village record: cannot draw off-screen: %s\n", error.what());
    session.Stop();
    return 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "village record: the recording failed after %lld frames, %s was not written: %s\n",
                 static_cast<long long>(writer->videoFrames()), options_.out.c_str(), error.what());
    // The session is still stopped after a failure, but its result is dropped in favour of 1.
    session.Stop();
    return 1;
  }
  const int saved = session.Stop();  // the game's own last saves, as at the end of any run
  if (!run.quiet) PrintSummary(*writer, recorded);
  if (StopSignalReceived()) {
    std::fprintf(stderr, "village record: stopped; %s holds the first %.2f s\n", options_.out.c_str(),
                 recorded.frames / double(settings.fps));
    // The shell's convention for Ctrl-C: 128 plus signal number 2. It takes precedence over the
    // result of the last saves.
    return 130;
  }
  return saved;
}

}  // namespace app
