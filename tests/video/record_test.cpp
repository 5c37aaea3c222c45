// `village record` end to end: the executable records a small fixture scene, and the MP4 is read back
// and decoded with libav.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "backend/image_compare.h"
#include "backend/render/screenshot.h"
#include "backend/video/mp4_writer.h"
#include "backend/video/video_error.h"
#include "video/recording_reader.h"

namespace {

namespace fs = std::filesystem;
using video_testing::DecodedRecording;

// The fixtures folder comes from the build as a macro, so the tests do not depend on the working
// directory.
const std::string kScene = std::string(VILLAGE_FIXTURES_DIR) + "/video/pickup_scene.json";

// The code stays -1 unless the process exits by itself, so a crash by signal cannot be mistaken
// for an exit code the program chose.
struct ProcessResult {
  int code = -1;
  std::string output;
};

// Runs the real executable as a child process and inspects the files it leaves. The tests share
// one temporary folder, so each gives its output a name of its own; only the log is reused from
// run to run.
class RecordTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The process id keeps test programs running at the same time out of each other's folders.
    folder_ = new fs::path(fs::temp_directory_path() / ("village-record-test-" + std::to_string(::getpid())));
    fs::create_directories(*folder_);
  }
  static void TearDownTestSuite() {
    // With an error code passed, a failed removal is ignored instead of throwing out of the
    // teardown.
    std::error_code ignored;
    fs::remove_all(*folder_, ignored);
    delete folder_;
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so a machine without the encoders reports
    // skipped tests and not failures.
    if (std::string missing = backend::MissingEncoders(); !missing.empty()) GTEST_SKIP() << missing;
  }

  static std::string File(const std::string& name) { return (*folder_ / name).string(); }

  // Runs the village executable with `arguments`; the software GL driver's exit-time leak is not ours.
  static ProcessResult Village(const std::string& arguments) {
    // Overwritten by every run, which is why the output is read into the result before returning.
    std::string log = File("run.log");
    // The line goes through the shell: the variables before the program apply to this child alone,
    // and callers put their own paths in single quotes. Error output is joined to the log, so
    // messages can be searched whichever stream they used.
    std::string command = "ASAN_OPTIONS=detect_leaks=0 SDL_VIDEODRIVER=offscreen '" +
                          std::string(VILLAGE_EXECUTABLE) + "' " + arguments + " >'" + log + "' 2>&1";
    ProcessResult run;
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code; the code has to be extracted, and
    // exists only after a normal exit.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
  }

  // The two-second recording several tests read; made once.
  static const DecodedRecording& TwoSeconds() {
    // A function-local static is filled on the first call, so the first test to ask pays for the
    // recording. The checks inside are EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    static DecodedRecording recording = [] {
      std::string out = File("two_seconds.mp4");
      ProcessResult run = Village("record --out '" + out + "' --scene '" + kScene +
                                  "' --seconds 2 --size 180x320 --fps 30 --quiet");
      EXPECT_EQ(run.code, 0) << run.output;
      EXPECT_FALSE(fs::exists(out + ".partial"));
      return video_testing::ReadRecording(out);
    }();
    return recording;
  }

  static fs::path* folder_;
};

fs::path* RecordTest::folder_ = nullptr;

TEST_F(RecordTest, RecordingHasTheRequestedFramesSizeRateAndSound) {
  struct Case {
    std::string arguments;
    int frames;
    double fps;
  };
  // Frames are seconds times rate, 2 x 30 = 60, or given directly. The second case also turns the
  // picture to landscape, so swapped width and height would show. Its sound should last 30 / 60 =
  // 0.5 s, within 1024 / 48000, about 21 ms.
  const Case cases[] = {
      {"--seconds 2 --size 180x320 --fps 30", 60, 30},
      {"--frames 30 --size 320x180 --fps 60", 30, 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    DecodedRecording recording;
    // The first case reads the shared recording, so its arguments must stay the same as those
    // written in TwoSeconds.
    if (c.fps == 30) {
      recording = TwoSeconds();
    } else {
      std::string out = File("sixty.mp4");
      ProcessResult run =
          Village("record --out '" + out + "' --scene '" + kScene + "' " + c.arguments + " --quiet");
      ASSERT_EQ(run.code, 0) << run.output;
      recording = video_testing::ReadRecording(out);
    }
    int width = 0, height = 0;
    // Skips the seven characters of "--size " and reads up to the next space: "180x320 --fps 30"
    // gives 180 and 320.
    std::sscanf(c.arguments.substr(c.arguments.find("--size ") + 7).c_str(), "%dx%d", &width, &height);
    EXPECT_EQ(recording.videoCodec, "h264");
    EXPECT_EQ(recording.pixelFormat, "yuv420p");
    EXPECT_EQ(recording.width, width);
    EXPECT_EQ(recording.height, height);
    EXPECT_DOUBLE_EQ(recording.frameRate, c.fps);
    EXPECT_EQ(recording.videoFrames, c.frames);
    EXPECT_EQ(recording.audioCodec, "aac");
    EXPECT_EQ(recording.sampleRate, 48000);
    EXPECT_EQ(recording.channels, 2);
    // The sound lasts as long as the picture, within one AAC frame.
    EXPECT_NEAR(recording.audioSeconds(), c.frames / c.fps, 1024.0 / 48000);
    EXPECT_TRUE(recording.indexAtFront) << "+faststart puts the index before the media";
  }
}

TEST_F(RecordTest, FirstFrameMatchesTheScreenshotOfTheSameFrame) {
  // One frame at 60 fps is the screenshot's single 1/60 s frame; at the default size and quality.
  std::string out = File("first.mp4"), png = File("first.png");
  ProcessResult record =
      Village("record --out '" + out + "' --scene '" + kScene + "' --frames 1 --fps 60 --quiet");
  ASSERT_EQ(record.code, 0) << record.output;
  fs::create_directories(File("screenshot-data"));
  // The size is spelled out here while the recording uses its default; the two assertions on width
  // and height below hold them together, as the comparison needs equal pictures.
  ProcessResult shot = Village("--scene '" + kScene + "' --frames 1 --size 540x960 --quiet --screenshot '" +
                               png + "' --data-dir '" + File("screenshot-data") + "'");
  ASSERT_EQ(shot.code, 0) << shot.output;

  DecodedRecording recording = video_testing::ReadRecording(out);
  int width = 0, height = 0;
  std::vector<unsigned char> screenshot;
  ASSERT_TRUE(backend::ReadPng(png, width, height, screenshot));
  ASSERT_EQ(width, recording.width);
  ASSERT_EQ(height, recording.height);
  // The recorded frame has been through lossy H.264 and yuv420p, so it is held to tolerances and
  // not to equal bytes.
  backend::testing::Difference difference = backend::testing::Compare(recording.firstFrameRgba, screenshot);
  // Saves the decoded frame before the checks fail, so that there is a picture to look at.
  if (difference.meanPerChannel > backend::testing::kMeanPerChannelTolerance ||
      difference.clearlyDifferentShare > backend::testing::kClearlyDifferentTolerance)
    backend::WritePng(::testing::TempDir() + "recorded_first_frame.png", width, height,
                      recording.firstFrameRgba);
  EXPECT_LE(difference.meanPerChannel, backend::testing::kMeanPerChannelTolerance);
  EXPECT_LE(difference.clearlyDifferentShare, backend::testing::kClearlyDifferentTolerance);
  // Not an empty picture that would match any other empty one: the sky, and the scene under it.
  std::vector<unsigned char> sky(screenshot.size());
  // Four bytes a pixel, opaque, in one flat colour. More than 30% of the screenshot must differ
  // clearly from it.
  for (size_t i = 0; i < sky.size(); i += 4)
    sky[i] = 0x8e, sky[i + 1] = 0xc9, sky[i + 2] = 0xee, sky[i + 3] = 255;
  EXPECT_GT(backend::testing::Compare(screenshot, sky).clearlyDifferentShare, 0.3);
}

// Power of `hertz` in samples [from, to) (Goertzel).
double ToneStrength(const std::vector<float>& samples, int rate, size_t from, size_t to, double hertz) {
  // For 880 Hz at 48000 samples a second this is 2 cos(0.1152), about 1.987. The loop then acts as
  // a resonator that grows only when the samples swing at that frequency.
  const double coefficient = 2 * std::cos(2 * M_PI * hertz / rate);
  double previous = 0, beforePrevious = 0;
  // Stops at the end of the track; a range wholly past it gives a strength of 0.
  for (size_t i = from; i < to && i < samples.size(); ++i) {
    double current = samples[i] + coefficient * previous - beforePrevious;
    beforePrevious = previous;
    previous = current;
  }
  // The squared magnitude, not divided by the number of samples, so strengths compare fairly only
  // between ranges of equal length.
  return previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
}

TEST_F(RecordTest, PickupSoundIsInTheTrackAtItsPitchWhenItPlays) {
  // The fixture's carried stack plays the pickup sound (880 Hz, after a quick slide up from 660 Hz)
  // in its first frame, and nothing after it.
  const DecodedRecording& recording = TwoSeconds();
  const int rate = recording.sampleRate;
  ASSERT_GT(rate, 0);
  // The first sample reaching 0.02 counts as the start, which passes over fainter noise before the
  // sound. At 48000 Hz it must come before sample 4800.
  size_t onset = 0;
  while (onset < recording.mono.size() && std::fabs(recording.mono[onset]) < 0.02f) ++onset;
  ASSERT_LT(onset, recording.mono.size()) << "the track is silent";
  EXPECT_LT(onset, size_t(rate * 0.1)) << "the pickup plays in the first frames";

  // Leaves out the first 30 ms, where the pitch is still sliding up, and measures the next 80 ms.
  // That is about 3840 samples, or 70 cycles of 880 Hz, enough to tell it from the neighbours
  // tried below.
  const size_t from = onset + size_t(rate * 0.03), to = onset + size_t(rate * 0.11);
  double pitch = ToneStrength(recording.mono, rate, from, to, 880);
  for (double neighbour : {740.0, 1040.0, 1320.0})
    EXPECT_GT(pitch, 20 * ToneStrength(recording.mono, rate, from, to, neighbour)) << neighbour << " Hz";
  // Also 80 ms long, so its strength can be compared with `pitch` directly. Being powers, a factor
  // of 1000 means 30 dB quieter.
  double later = ToneStrength(recording.mono, rate, size_t(rate * 1.0), size_t(rate * 1.08), 880);
  EXPECT_GT(pitch, 1000 * later) << "the sound ends with the pickup";
}

TEST_F(RecordTest, TheAutoplayBotCanBeRecorded) {
  std::string out = File("autoplay.mp4");
  // No rate is given, so the 30 frames expected from one second also pin the default of 30 fps.
  ProcessResult run = Village("record --out '" + out + "' --autoplay --seconds 1 --size 180x320 --quiet");
  ASSERT_EQ(run.code, 0) << run.output;
  EXPECT_EQ(video_testing::ReadRecording(out).videoFrames, 30);
}

// A village complete but for its ending (card not shown yet): every house down, every chunk paid,
// every rebuild finished and both pens bought.
void WriteFinishedVillage(const fs::path& folder) {
  fs::create_directories(folder);
  // The stream is a temporary that closes at the end of the statement, so the world file is fully
  // written before the recorder starts.
  std::ofstream(folder / "worldData.txt")
      << R"({"chunkPrices": [0, 0, 0, 0, 0, 0, 0, 0], "craftTask": [{"initialResource": 0, "currentStep": 2},)"
      << R"( {"initialResource": 0, "currentStep": 3}, {"initialResource": 0, "currentStep": 2},)"
      << R"( {"initialResource": 0, "currentStep": 3}, {"initialResource": 0, "currentStep": 2},)"
      << R"( {"initialResource": 0, "currentStep": 3}], "houseHp": [0, 0, 0, 0, 0, 0], "coin": 0,)"
      << R"( "level": 6, "exp": 3000, "purchasedAnimal": []})";
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  // Each row holds key, integer flag, integer value and text; a price of 0 stands for a pen
  // already bought.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, is_int INTEGER NOT NULL, "
                         "int_value INTEGER NOT NULL DEFAULT 0, text_value TEXT NOT NULL DEFAULT '');"
                         "INSERT INTO prefs VALUES ('PurchaseAnimal.AnimalPens/SheepPen.price', 1, 0, ''),"
                         "('PurchaseAnimal.AnimalPens/CowPen.price', 1, 0, '');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  // Closed before the child process opens the same database.
  sqlite3_close(db);
}

// Gives -1 when the database, the table or the row is missing, which keeps "never stored" apart
// from a stored 0.
int StoredInt(const fs::path& folder, const std::string& key) {
  sqlite3* db = nullptr;
  int value = -1;
  // Read-only, so a missing database is an error and is not created by looking for it.
  if (sqlite3_open_v2((folder / "prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* row = nullptr;
    sqlite3_prepare_v2(db, "SELECT int_value FROM prefs WHERE key = ?", -1, &row, nullptr);
    // Parameters count from 1 while the result columns below count from 0. SQLITE_TRANSIENT makes
    // SQLite take its own copy of the key.
    sqlite3_bind_text(row, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    // The statement stays null if preparing it failed, for example without a prefs table;
    // finalizing null does nothing.
    if (row && sqlite3_step(row) == SQLITE_ROW) value = sqlite3_column_int(row, 0);
    sqlite3_finalize(row);
  }
  // Outside the condition because SQLite usually hands back a handle even when opening fails, and
  // that too must be closed.
  sqlite3_close(db);
  return value;
}

// The ending (sweep, celebration, card the bot taps away) plays inside the recording, which still
// runs to the length asked for; the full-length check is `village record --autoplay --seconds 75`.
TEST_F(RecordTest, ARecordingRunsItsWholeLengthAcrossTheEnding) {
  // The same folder is prepared here, used by the child through --data-dir and read again
  // afterwards, so the flag checked at the end was stored by the recorded run.
  const fs::path data = File("finished-village");
  WriteFinishedVillage(data);
  const std::string out = File("ending.mp4");
  ProcessResult run = Village("record --out '" + out + "' --autoplay --data-dir '" + data.string() +
                              "' --seconds 12 --size 180x320 --fps 30 --quiet");
  ASSERT_EQ(run.code, 0) << run.output;
  // 12 s at 30 fps is 360 frames; a run that stopped at the ending would come up short.
  EXPECT_EQ(video_testing::ReadRecording(out).videoFrames, 12 * 30);
  EXPECT_EQ(StoredInt(data, "VillageCompletion.shown"), 1) << "the card showed within the recording";
}

TEST_F(RecordTest, BadRequestsExitTwoBeforeAnyFrameAndLeaveNoFile) {
  struct Case {
    std::string arguments;
    std::string message;
  };
  // A plain file used as a parent folder: the path before the slash exists, yet nothing can be
  // created under it.
  std::ofstream(File("plain-file")) << "not a folder";
  const std::string out = File("bad.mp4");
  // Each case pairs arguments with a piece of the message they must cause. An odd width such as
  // 181 is refused because yuv420p stores colour at half the width and height. File("") is the
  // shared folder itself, so that case names a folder as the output.
  const Case cases[] = {
      {"--out '" + out + "' --size 181x320", "even width and height"},
      {"--out '" + out + "' --size tall", "--size wants WxH"},
      {"--out '" + out + "' --fps 25", "--fps must be 30 or 60"},
      {"--out '" + out + "' --autoplay --input x.json", "excludes"},
      {"--out '" + File("no-such-folder/x.mp4") + "'", "cannot write"},
      {"--out '" + File("plain-file/x.mp4") + "'", "cannot write"},
      {"--out '" + File("") + "'", "is a folder"},
      {"--out '" + out + "' --scene '" + std::string(VILLAGE_FIXTURES_DIR) + "/app/broken_scene.json'",
       "unknown field"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments);
    ProcessResult run = Village("record " + c.arguments + " --frames 3 --quiet");
    // Exactly 2, not merely non-zero, so a crash or another kind of failure does not pass as a
    // refused request.
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(out));
    EXPECT_FALSE(fs::exists(out + ".partial"));
  }
}

TEST(Mp4WriterTest, AnUnfinishedRecordingLeavesNoFileBehind) {
  // Repeated here because these tests do not use the RecordTest fixture and its SetUp.
  if (std::string missing = backend::MissingEncoders(); !missing.empty()) GTEST_SKIP() << missing;
  fs::path out = fs::temp_directory_path() / ("village-unfinished-" + std::to_string(::getpid()) + ".mp4");
  backend::VideoSettings settings;
  settings.width = 64;
  settings.height = 64;
  {
    backend::Mp4Writer writer(out.string(), settings);
    std::vector<uint8_t> pixels(64 * 64 * 4, 128);
    // Two floats for each sample, one per channel, all silent; the pixels are four bytes each, 64
    // x 64 x 4 = 16384.
    std::vector<float> samples(size_t(settings.samplesPerFrame()) * 2, 0.0f);
    for (int i = 0; i < 5; ++i) {
      writer.AddVideoFrame(pixels.data());
      writer.AddAudio(samples.data(), settings.samplesPerFrame());
    }
    // Checked while the writer is alive: without it, the missing files below could also mean that
    // nothing was ever written.
    EXPECT_TRUE(fs::exists(writer.temporaryPath())) << "it writes under the temporary name";
    // Gone without Finish, as after a failure half way.
  }
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out.string() + ".partial"));
}

// A writer the video encoder refuses half-built (its format context and codec context made) throws, and
// leaves no file and, under the sanitizers, no leak behind.
TEST(Mp4WriterTest, AWriterRefusedHalfBuiltThrowsAndLeavesNothing) {
  if (std::string missing = backend::MissingEncoders(); !missing.empty()) GTEST_SKIP() << missing;
  fs::path out = fs::temp_directory_path() / ("village-refused-" + std::to_string(::getpid()) + ".mp4");
  backend::VideoSettings settings;
  settings.width = 64;
  settings.height = 64;
  // The other settings match the test above, so the unknown preset is what makes the encoder
  // refuse.
  settings.preset = "no-such-preset";
  // When a constructor throws, the destructor of the unfinished object normally does not run, so
  // the cleanup cannot be left to it as in the test above.
  EXPECT_THROW(backend::Mp4Writer(out.string(), settings), backend::VideoError);
  EXPECT_FALSE(fs::exists(out));
  EXPECT_FALSE(fs::exists(out.string() + ".partial"));
}

}  // namespace
