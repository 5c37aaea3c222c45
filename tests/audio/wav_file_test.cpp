/*
 * Builds WAV files byte by byte and checks what the decoder makes of them, both from memory and
 * from disk. PutLE() writes the numbers, Chunk() and the format helpers build the parts, and
 * Riff() wraps them into a file, so a test can spoil exactly one part. The tests on disk also
 * cover the two stages of loading: Load() checks the file's structure, and the samples are decoded
 * at the first call of data().
 */
#include "platform/audio/wav_file.h"
#include "platform/log/log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

// Appends the lowest bytes of the value, least significant first: 0x123456 in 3 bytes becomes 56
// 34 12. Higher bits are dropped without notice.
void PutLE(std::string& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

std::string Chunk(const std::string& id, const std::string& body) {
  std::string out = id;
  PutLE(out, body.size(), 4);
  out += body;
  // Chunks start at even offsets, so an odd body gets a padding byte that the size field does not
  // count. A body of "abc" records size 3 but takes 12 bytes with its header.
  if (body.size() % 2 == 1) out.push_back('\0');
  return out;
}

// Builds the 16-byte basic format body. The byte rate and frame size are derived from the other
// values: stereo 24-bit at 22050 Hz gives 132300 bytes per second and 6 bytes per frame.
std::string FormatBody(int code, int channels, int rate, int bits) {
  std::string body;
  PutLE(body, code, 2);
  PutLE(body, channels, 2);
  PutLE(body, rate, 4);
  PutLE(body, rate * channels * bits / 8, 4);
  PutLE(body, channels * bits / 8, 2);
  PutLE(body, bits, 2);
  return body;
}

std::string ExtensibleFormatBody(int subCode, int channels, int rate, int bits) {
  std::string body = FormatBody(0xFFFE, channels, rate, bits);
  // Counts the bytes that follow this field: 2 + 4 + 2 + 14 = 22.
  PutLE(body, 22, 2);
  PutLE(body, bits, 2);
  PutLE(body, channels == 1 ? 4 : 3, 4);
  PutLE(body, subCode, 2);
  // The explicit length is needed because the literal contains zero bytes, at which a plain C
  // string would end.
  body += std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
  return body;
}

std::string Riff(const std::string& chunks) {
  std::string out = "RIFF";
  // The size covers "WAVE" and the chunks, but not the "RIFF" tag or the size field itself.
  PutLE(out, 4 + chunks.size(), 4);
  return out + "WAVE" + chunks;
}

TEST(WavFileTest, EncodedClipDecodesToTheSameSoundAndFormat) {
  AudioClip clip("tone", 22050, 2, {0.0f, 0.5f, -0.5f, 1.0f, -1.0f, 0.25f});
  AudioClipPtr decoded = WavFile::Decode(WavFile::Encode(clip), "tone.wav", "tone");
  EXPECT_EQ(decoded->frequency(), 22050);
  EXPECT_EQ(decoded->channels(), 2);
  // samples() counts per channel: six interleaved values in stereo are three.
  ASSERT_EQ(decoded->samples(), 3);
  // The encoded form is not exact, so each value may be off by one step of a 16-bit scale.
  for (size_t i = 0; i < clip.data().size(); ++i)
    EXPECT_NEAR(decoded->data()[i], clip.data()[i], 1.0 / 32767);
}

TEST(WavFileTest, EncodingClampsSamplesOutsideTheFullScale) {
  AudioClip clip("loud", 8000, 1, {1.7f, -3.0f});
  AudioClipPtr decoded = WavFile::Decode(WavFile::Encode(clip), "loud.wav", "loud");
  EXPECT_NEAR(decoded->data()[0], 1.0f, 1e-4);
  EXPECT_NEAR(decoded->data()[1], -1.0f, 1e-4);
}

// One encoding of two mono samples, with the format body, the raw sample bytes and the values
// expected after decoding.
struct SampleFormatCase {
  // Becomes part of the test's name, so it must be unique in the list and hold only letters,
  // digits and underscores.
  const char* name;
  std::string fmt;
  std::string data;  // two samples
  float first;
  float second;
};

class WavSampleFormatTest : public ::testing::TestWithParam<SampleFormatCase> {};

TEST_P(WavSampleFormatTest, DecodesBothSamples) {
  const SampleFormatCase& c = GetParam();
  AudioClipPtr clip = WavFile::Decode(Riff(Chunk("fmt ", c.fmt) + Chunk("data", c.data)), "x.wav", "x");
  ASSERT_EQ(clip->samples(), 2);
  EXPECT_NEAR(clip->data()[0], c.first, 1e-3);
  EXPECT_NEAR(clip->data()[1], c.second, 1e-3);
}

// Copies the floats in the machine's own byte order, which matches the file's order on a
// little-endian machine.
std::string FloatBytes(float a, float b) {
  std::string out(8, '\0');
  std::memcpy(out.data(), &a, 4);
  std::memcpy(out.data() + 4, &b, 4);
  return out;
}

// Integer samples are divided by half their range: 16-bit 0x4000 is 16384 / 32768 = 0.5, and
// 24-bit 0xE00000 is -2097152 / 8388608 = -0.25. 8-bit samples are unsigned with silence at 0x80,
// so 0x00 gives -1.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavSampleFormatTest,
    ::testing::Values(
        SampleFormatCase{"pcm8", FormatBody(1, 1, 8000, 8), std::string("\x80\x00", 2), 0.0f, -1.0f},
        SampleFormatCase{"pcm16", FormatBody(1, 1, 8000, 16), std::string("\x00\x40\x00\xC0", 4), 0.5f,
                         -0.5f},
        SampleFormatCase{"pcm24", FormatBody(1, 1, 8000, 24), std::string("\x00\x00\x40\x00\x00\xE0", 6),
                         0.5f, -0.25f},
        SampleFormatCase{"pcm32", FormatBody(1, 1, 8000, 32),
                         std::string("\x00\x00\x00\x20\x00\x00\x00\x80", 8), 0.25f, -1.0f},
        SampleFormatCase{"float", FormatBody(3, 1, 8000, 32), FloatBytes(0.75f, -0.125f), 0.75f, -0.125f},
        SampleFormatCase{"extensible_pcm16", ExtensibleFormatBody(1, 1, 8000, 16),
                         std::string("\xFF\x7F\x00\x80", 4), 1.0f, -1.0f},
        SampleFormatCase{"extensible_float", ExtensibleFormatBody(3, 1, 8000, 32), FloatBytes(-0.5f, 0.5f),
                         -0.5f, 0.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// The "abc" chunk has a padding byte after it. A reader that moved on by the recorded size alone
// would look for the data chunk one byte too early.
TEST(WavFileTest, SkipsUnknownAndOddSizedChunksBeforeTheData) {
  std::string bytes = Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("LIST", "abc") +
                           Chunk("data", std::string("\x00\x40", 2)));
  AudioClipPtr clip = WavFile::Decode(bytes, "x.wav", "x");
  ASSERT_EQ(clip->samples(), 1);
  EXPECT_NEAR(clip->data()[0], 0.5f, 1e-4);
}

struct BadFileCase {
  const char* name;
  std::string bytes;
  // Only a part of the message, found by substring search, so the wording around it may change.
  const char* cause;
};

class WavBadFileTest : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(WavBadFileTest, FailsNamingTheFileAndTheCause) {
  const BadFileCase& c = GetParam();
  try {
    WavFile::Decode(c.bytes, "sounds/broken.wav", "broken");
    // Without this line a decoder that accepted the broken file would let the test pass, since the
    // checks sit in the handler.
    FAIL() << "decoded a broken file";
  } catch (const WavError& error) {
    EXPECT_NE(std::string(error.what()).find("sounds/broken.wav: "), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << error.what();
  }
}

const std::string kPcm16 = Chunk("fmt ", FormatBody(1, 1, 8000, 16));
// Four zero bytes, which are two samples when read with kPcm16.
const std::string kTwoSamples = Chunk("data", std::string(4, '\0'));

// The data chunk still announces 8 bytes, but only 5 remain. Riff() computes its own size from the
// shortened content, so the chunk's size is the only thing that disagrees.
std::string TruncatedData() {
  std::string data = Chunk("data", std::string(8, '\0'));
  return Riff(kPcm16 + data.substr(0, data.size() - 3));
}

// The adpcm case also ends up with a frame size of 1 * 4 / 8 = 0, yet the error must name the
// format code, so the code has to be rejected before the frame size is.
INSTANTIATE_TEST_SUITE_P(
    Files, WavBadFileTest,
    ::testing::Values(BadFileCase{"empty", "", "not a WAV file"},
                      BadFileCase{"text", "hello, this is not a sound", "not a WAV file"},
                      BadFileCase{"no_format", Riff(kTwoSamples), "no format chunk"},
                      BadFileCase{"no_data", Riff(kPcm16), "no data chunk"},
                      BadFileCase{"truncated_data", TruncatedData(), "truncated sample data"},
                      BadFileCase{"short_format", Riff(Chunk("fmt ", "\x01\x00") + kTwoSamples), "truncated"},
                      BadFileCase{"adpcm", Riff(Chunk("fmt ", FormatBody(2, 1, 8000, 4)) + kTwoSamples),
                                  "unsupported sample format 2"},
                      BadFileCase{"three_channels",
                                  Riff(Chunk("fmt ", FormatBody(1, 3, 8000, 16)) + kTwoSamples),
                                  "unsupported channel count 3"},
                      BadFileCase{"twelve_bits",
                                  Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 12)) + kTwoSamples),
                                  "unsupported sample size of 12 bits"},
                      BadFileCase{"zero_rate", Riff(Chunk("fmt ", FormatBody(1, 1, 0, 16)) + kTwoSamples),
                                  "sample rate is 0"}),
    [](const auto& info) { return std::string(info.param.name); });

class WavFileOnDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        std::filesystem::temp_directory_path() /
        ("wav_file_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted earlier run may have left. The folder carries the test's name, so
    // the tests of this fixture do not touch each other's files.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::filesystem::path folder_;
};

TEST_F(WavFileOnDiskTest, SavedFileLoadsBackNamedAfterItsStem) {
  std::string path = (folder_ / "chime.wav").string();
  ASSERT_TRUE(WavFile::Save(path, AudioClip("x", 16000, 1, {0.25f, -0.25f})));
  AudioClipPtr clip = WavFile::Load(path);
  // The clip was saved under the name "x"; the loaded name comes from the path alone.
  EXPECT_EQ(clip->name(), "chime");
  EXPECT_EQ(clip->frequency(), 16000);
  EXPECT_FLOAT_EQ(clip->length(), 2.0f / 16000);
}

TEST_F(WavFileOnDiskTest, MissingFileFailsNamingIt) {
  std::string path = (folder_ / "missing.wav").string();
  try {
    WavFile::Load(path);
    FAIL() << "loaded a missing file";
  } catch (const WavError& error) {
    EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
  }
}

TEST_F(WavFileOnDiskTest, LoadedClipDecodesOnFirstUseToTheSameSamples) {
  // Stereo 24-bit with a trailing partial frame, so that the deferred decode has the same framing to get
  // right.
  std::string samples;
  // Three stereo frames that include both ends of the 24-bit range and the smallest steps around
  // zero. Masking to 24 bits gives the two's complement form, so -1 is stored as FF FF FF.
  for (int value : {0x123456, -0x400000, 0x7FFFFF, -0x800000, 0x000001, -0x000001})
    PutLE(samples, value & 0xFFFFFF, 3);
  // The data is 18 + 2 = 20 bytes, and at 6 bytes per frame the last 2 must be ignored. The
  // odd-sized chunk in front shifts the data's position, which the deferred decode has to find
  // again.
  std::string bytes = Riff(Chunk("LIST", "xyz") + Chunk("fmt ", FormatBody(1, 2, 22050, 24)) +
                           Chunk("data", samples + "\x01\x02"));
  std::string path = (folder_ / "deferred.wav").string();
  std::ofstream(path, std::ios::binary) << bytes;

  AudioClipPtr loaded = WavFile::Load(path);
  // Must come before the first data() call, which triggers the decode. The counts and the rate
  // below are known without it.
  EXPECT_FALSE(loaded->decoded());
  EXPECT_EQ(loaded->samples(), 3);
  EXPECT_EQ(loaded->channels(), 2);
  EXPECT_EQ(loaded->frequency(), 22050);
  AudioClipPtr eager = WavFile::Decode(bytes, path, "deferred");
  EXPECT_EQ(loaded->data(), eager->data());
  EXPECT_TRUE(loaded->decoded());
}

TEST_F(WavFileOnDiskTest, FileCutShortAfterLoadPlaysSilentAndSaysSo) {
  std::string samples;
  for (int value : {1000, -1000, 2000, -2000}) PutLE(samples, value & 0xFFFF, 2);
  std::string bytes = Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + Chunk("data", samples));
  std::string path = (folder_ / "changing.wav").string();
  std::ofstream(path, std::ios::binary) << bytes;
  AudioClipPtr loaded = WavFile::Load(path);
  // 20 bytes keep only the 12-byte file header and the format chunk's 8-byte header, so no samples
  // are left to decode.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes.substr(0, 20);

  LogCapture log;
  // The four samples counted at load remain as zeros, so the clip keeps its length.
  EXPECT_EQ(loaded->data(), std::vector<float>(4, 0.0f));
  ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
  EXPECT_NE(log.Texts(LogLevel::Error)[0].find(path), std::string::npos);
}

TEST_F(WavFileOnDiskTest, BrokenFileFailsAtLoadNotAtFirstPlay) {
  std::string data = Chunk("data", std::string(8, '\0'));
  std::string path = (folder_ / "cut.wav").string();
  // The chunk announces 8 bytes of samples and holds 5, a mismatch that Load() must find although
  // it leaves the decoding for later.
  std::ofstream(path, std::ios::binary)
      << Riff(Chunk("fmt ", FormatBody(1, 1, 8000, 16)) + data.substr(0, data.size() - 3));
  try {
    WavFile::Load(path);
    FAIL() << "loaded a truncated file";
  } catch (const WavError& error) {
    EXPECT_NE(std::string(error.what()).find(path + ": truncated sample data"), std::string::npos)
        << error.what();
  }
}

}  // namespace
}  // namespace engine
