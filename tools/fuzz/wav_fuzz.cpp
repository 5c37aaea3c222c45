// WAV files: decode, then write the clip again.
#include <string_view>

#include "fuzz_target.h"
#include "platform/audio/wav_file.h"

namespace {

int FuzzWav(const uint8_t* data, size_t size) {
  try {
    engine::AudioClipPtr clip = engine::WavFile::Decode(
        std::string_view(reinterpret_cast<const char*>(data), size), "input.wav", "input");
    if (clip) engine::WavFile::Encode(*clip);
  } catch (const engine::WavError&) {
    // the decoder's answer to a broken file
  }
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(wav, FuzzWav)
