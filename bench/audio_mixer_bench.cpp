// Cost of the audio thread's work: mixing a number of voices, resampled by pitch, into one device
// buffer of 1024 stereo frames at 44.1 kHz (23 ms of sound).
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/audio/audio_mixer.h"
#include "sound/village_sounds.h"

namespace {

void BM_MixVoices(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  engine::AudioMixer mixer(44100, 2);
  engine::AudioClipPtr tune = village_sounds::NormalTune();
  engine::AudioClipPtr blip = village_sounds::TakeItem();
  std::vector<engine::VoiceState> published;
  published.push_back({1, 1, tune, 0.6f, 1.0f, true, 0.0});
  for (int i = 1; i < voices; ++i)
    published.push_back({static_cast<uint64_t>(i + 1), 1, blip, 1.0f, 1.0f + 0.25f * i, true, 0.0});
  mixer.Publish(published);
  std::vector<float> buffer(1024 * 2);
  for (auto _ : state) {
    mixer.Render(buffer.data(), 1024);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixVoices)->Arg(1)->Arg(4)->Arg(8);

void BM_SynthesizeTune(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(village_sounds::NormalTune());
}
BENCHMARK(BM_SynthesizeTune)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
