/*
 * Reads WAV bytes into clips and writes clips back as 16-bit PCM. Parse walks the chunks through a
 * ByteReader, checks the format and returns a view into the caller's bytes, so those bytes must
 * outlive the result. Decode converts the samples at once, while Load keeps only path, offset,
 * size and format in a function that AudioClip calls on first use. Both paths end in
 * DecodeSamples, which yields floats in [-1, 1]. Malformed input throws WavError naming the
 * source; a later read that comes up short gives silence instead.
 */
#include "platform/audio/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "platform/log/log.h"
#include "platform/storage/file_io.h"

namespace engine {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

struct Format {
  uint16_t code = 0;
  int channels = 0;
  int rate = 0;
  int bitsPerSample = 0;
  double integerScale = 0;  // what an integer sample is multiplied by to fall within [-1, 1)
};

// Sequential little-endian reads over the file's bytes; every failure names the file.
class ByteReader {
 public:
  ByteReader(std::string_view bytes, const std::string& source) : bytes_(bytes), source_(source) {}

  size_t remaining() const { return bytes_.size() - offset_; }
  size_t offset() const { return offset_; }

  std::string_view Take(size_t count, const char* what) {
    if (count > remaining()) Fail(std::string("truncated ") + what);
    std::string_view part = bytes_.substr(offset_, count);
    offset_ += count;
    return part;
  }
  uint32_t U32(const char* what) { return static_cast<uint32_t>(Unsigned(Take(4, what))); }
  uint16_t U16(const char* what) { return static_cast<uint16_t>(Unsigned(Take(2, what))); }
  void Skip(size_t count) { offset_ += std::min(count, remaining()); }

  [[noreturn]] void Fail(const std::string& cause) const { throw WavError(source_ + ": " + cause); }

  static uint64_t Unsigned(std::string_view part) {
    uint64_t value = 0;
    // Runs from the last byte to the first, so the bytes 34 12 (hex) give 0x12 and then 0x1234.
    // The cast to uint8_t stops a byte of 0x80 or more from sign-extending into the higher bits.
    for (size_t i = part.size(); i-- > 0;) value = (value << 8) | static_cast<uint8_t>(part[i]);
    return value;
  }

 private:
  std::string_view bytes_;
  const std::string& source_;
  size_t offset_ = 0;
};

Format ReadFormat(ByteReader& chunk) {
  Format format;
  format.code = chunk.U16("format chunk");
  format.channels = chunk.U16("format chunk");
  format.rate = static_cast<int>(chunk.U32("format chunk"));
  chunk.U32("format chunk");  // byte rate
  chunk.U16("format chunk");  // block align
  format.bitsPerSample = chunk.U16("format chunk");
  if (format.code == kFormatExtensible) {
    uint16_t extraSize = chunk.U16("extensible format");
    // The 22 bytes are the valid bits (2), the channel mask (4) and the GUID (16). Only the GUID's
    // first two bytes are read; they replace the code so that CheckFormat and DecodeSample see
    // plain PCM or float.
    if (extraSize < 22) chunk.Fail("extensible format chunk is too short");
    chunk.U16("extensible format");                // valid bits
    chunk.U32("extensible format");                // channel mask
    format.code = chunk.U16("extensible format");  // first two bytes of the sub-format GUID
  }
  return format;
}

// A format that passes has whole bytes per sample and at least one channel, so the frame size used
// as a divisor in Load and DecodeSamples is never 0.
void CheckFormat(const Format& format, const ByteReader& reader) {
  if (format.code != kFormatPcm && format.code != kFormatFloat) {
    reader.Fail("unsupported sample format " + std::to_string(format.code) + " (only PCM and float)");
  }
  if (format.channels < 1 || format.channels > 2) {
    reader.Fail("unsupported channel count " + std::to_string(format.channels) + " (mono or stereo only)");
  }
  if (format.rate <= 0) reader.Fail("sample rate is 0");
  bool pcmBits = format.code == kFormatPcm && (format.bitsPerSample == 8 || format.bitsPerSample == 16 ||
                                               format.bitsPerSample == 24 || format.bitsPerSample == 32);
  bool floatBits = format.code == kFormatFloat && format.bitsPerSample == 32;
  if (!pcmBits && !floatBits) {
    reader.Fail("unsupported sample size of " + std::to_string(format.bitsPerSample) + " bits");
  }
}

float DecodeSample(const char* bytes, const Format& format) {
  std::string_view part(bytes, static_cast<size_t>(format.bitsPerSample / 8));
  if (format.code == kFormatFloat) {
    uint32_t bits = static_cast<uint32_t>(ByteReader::Unsigned(part));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    // A NaN or infinity becomes 0; the clamp alone would not remove a NaN.
    return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  }
  // 8-bit samples are unsigned with silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
  // 0.992.
  if (format.bitsPerSample == 8)
    return (static_cast<float>(static_cast<uint8_t>(bytes[0])) - 128.0f) / 128.0f;
  // Signed little-endian integer: sign-extend from the top bit.
  uint64_t raw = ByteReader::Unsigned(part);
  // For 24 bits the shift is 40: 0xFFFFFF moves to the top of the 64-bit word, and the signed
  // shift back copies the top bit down, giving -1.
  int shift = 64 - format.bitsPerSample;
  int64_t value = static_cast<int64_t>(raw << shift) >> shift;
  return static_cast<float>(static_cast<double>(value) * format.integerScale);
}

// Takes the format by value because it fills in the scale on its own copy. 16 bits give 2^-15, so
// -32768 becomes -1 and 32767 about 0.99997.
std::vector<float> DecodeSamples(std::string_view data, Format format) {
  // Full scale of a signed integer sample: a power of two, so the product is exact.
  format.integerScale = std::ldexp(1.0, -(format.bitsPerSample - 1));
  size_t bytesPerSample = static_cast<size_t>(format.bitsPerSample / 8);
  size_t frameBytes = bytesPerSample * static_cast<size_t>(format.channels);
  size_t frames = data.size() / frameBytes;  // a trailing partial frame is dropped
  std::vector<float> samples(frames * static_cast<size_t>(format.channels));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = DecodeSample(data.data() + i * bytesPerSample, format);
  return samples;
}

struct Parsed {
  Format format;
  std::string_view data;
};

// The checked format and the sample bytes of a WAV file's bytes.
Parsed Parse(std::string_view bytes, const std::string& source) {
  ByteReader reader(bytes, source);
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
    reader.Fail("not a WAV file (no RIFF/WAVE header)");
  }
  reader.Skip(12);
  std::optional<Format> format;
  std::optional<std::string_view> data;
  // Stops as soon as both chunks are found, in either order, so whatever follows them is not
  // examined. Chunks with other ids are stepped over by their size, and fewer than 8 bytes left
  // cannot hold another header.
  while (reader.remaining() >= 8 && !(format && data)) {
    std::string_view id = reader.Take(4, "chunk header");
    uint32_t size = reader.U32("chunk header");
    std::string_view body = reader.Take(size, id == "data" ? "sample data" : "chunk");
    if (size % 2 == 1) reader.Skip(1);  // chunks are padded to even sizes
    if (id == "fmt ") {
      ByteReader chunk(body, source);
      format = ReadFormat(chunk);
    } else if (id == "data") {
      data = body;
    }
  }
  if (!format) reader.Fail("no format chunk");
  if (!data) reader.Fail("no data chunk");
  CheckFormat(*format, reader);
  return {*format, *data};
}

void PutU16(std::string& out, uint16_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>(value >> 8));
}

void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// The `size` bytes at `offset` of a file that was read and checked before; a file that changed since (the
// bytes are gone) is reported and plays as silence.
std::string ReadRange(const std::string& path, size_t offset, size_t size) {
  std::string data(size, '\0');
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(data.data(), static_cast<std::streamsize>(size));
  // Also catches a file that no longer opens, as gcount() is then 0. The empty result decodes to
  // no samples, which AudioClip::Decode pads with zeros to the promised length.
  if (static_cast<size_t>(in.gcount()) != size) {
    Log::Error(path + ": the sound file changed while the game ran; its clip plays silent");
    return {};
  }
  return data;
}

}  // namespace

AudioClipPtr WavFile::Load(const std::string& path) {
  std::string error;
  std::optional<std::string> bytes = FileIO::ReadAllText(path, &error);
  if (!bytes) throw WavError(path + ": cannot read sound file (" + error + ")");
  Parsed parsed = Parse(*bytes, path);
  // The division by this below rounds down just as DecodeSamples does, so the promised frame count
  // matches: 10 bytes of 16-bit stereo make 2 frames of 4 bytes.
  size_t frameBytes = static_cast<size_t>(parsed.format.bitsPerSample / 8 * parsed.format.channels);
  size_t offset = static_cast<size_t>(parsed.data.data() - bytes->data());
  size_t size = parsed.data.size();
  Format format = parsed.format;
  // Only where the samples lie is kept: the file is read again when the clip is first played into a mixer,
  // so a run that renders no sound holds neither the file nor its samples.
  return std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), format.rate,
                                     format.channels, static_cast<int>(size / frameBytes),
                                     [path, offset, size, format] {
                                       // Works on captured copies, since it can run long after
                                       // Load has returned and its bytes are gone.
                                       std::string data = ReadRange(path, offset, size);
                                       return DecodeSamples(data, format);
                                     });
}

AudioClipPtr WavFile::Decode(std::string_view bytes, const std::string& source, const std::string& clipName) {
  Parsed parsed = Parse(bytes, source);
  return std::make_shared<AudioClip>(clipName, parsed.format.rate, parsed.format.channels,
                                     DecodeSamples(parsed.data, parsed.format));
}

// Reading clip.data() decodes a lazy clip first. The result is a 44-byte header followed by two
// bytes per sample.
std::string WavFile::Encode(const AudioClip& clip) {
  const uint32_t dataBytes = static_cast<uint32_t>(clip.data().size() * 2);
  const uint16_t channels = static_cast<uint16_t>(clip.channels());
  const uint32_t rate = static_cast<uint32_t>(clip.frequency());
  std::string out;
  out.reserve(44 + dataBytes);
  out += "RIFF";
  // 36 is the 44-byte header less the 8 bytes of the RIFF tag and this size field.
  PutU32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, channels);
  PutU32(out, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  PutU32(out, rate * channels * 2);
  PutU16(out, static_cast<uint16_t>(channels * 2));
  PutU16(out, 16);
  out += "data";
  PutU32(out, dataBytes);
  for (float sample : clip.data()) {
    // The clamp keeps the product within int16_t. Full scale is 32767 both ways, so 1 comes back
    // from DecodeSample as about 0.99997, not exactly 1.
    long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
    PutU16(out, static_cast<uint16_t>(static_cast<int16_t>(value)));
  }
  return out;
}

bool WavFile::Save(const std::string& path, const AudioClip& clip) {
  return FileIO::WriteAllText(path, Encode(clip));
}

}  // namespace engine
