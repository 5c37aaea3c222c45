#pragma once
// RIFF/WAVE reading and writing. Reads PCM 8/16/24/32-bit and 32-bit float, plain or extensible
// format, mono or stereo; writes 16-bit PCM.
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"

namespace engine {

// A WAV file that cannot be read; the message names the file and the cause.
class WavError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class WavFile {
 public:
  // Reads and checks the file; the clip is named after the file's stem and decodes its samples on
  // first use. Throws WavError.
  static AudioClipPtr Load(const std::string& path);
  // Decodes bytes of a WAV file; `source` names them in error messages. Throws WavError.
  static AudioClipPtr Decode(std::string_view bytes, const std::string& source, const std::string& clipName);

  // 16-bit PCM with the clip's rate and channels; samples outside [-1, 1] are clamped.
  static std::string Encode(const AudioClip& clip);
  // Writes atomically. False (with an error log line naming the file) on failure.
  static bool Save(const std::string& path, const AudioClip& clip);
};

}  // namespace engine
