/*
 * Looks up one sound by key in the sound table, renders it offline and hands the result to a WAV
 * file, a player or both. The key, the pitch and the presence of a destination are checked before
 * the table is loaded. RenderSound then drives a private audio system and clock, and pulls the
 * samples straight from the mixer.
 */
#include "sound/sound_command.h"

#include <cmath>
#include <cstdio>

#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/wav_file.h"
#include "platform/scene/scene_loader.h"
#include "sound/sound_master_data.h"

namespace {

constexpr float kMaximumPitch = 10.0f;

int Refuse(const std::string& message) {
  std::fprintf(stderr, "village sound: %s\n", message.c_str());
  return 2;
}

}  // namespace

engine::AudioClipPtr RenderSound(const engine::AudioClipPtr& clip, float volume, float pitch) {
  engine::ManualAudioClock clock;
  engine::AudioSystem system(clock);
  engine::AudioVoice voice(clock);
  voice.SetClip(clip);
  voice.SetVolume(volume);
  voice.SetPitch(pitch);
  system.Register(voice);
  voice.Play();

  engine::AudioMixer mixer(clip->frequency(), clip->channels());
  system.SetOutput(&mixer);
  system.Publish();
  // Playing faster needs fewer frames, and rounding up keeps the last partial one: 100 samples at
  // pitch 1.5 give 66.67, so 67 frames. The pitch must be above zero here, which RunSoundCommand
  // has checked.
  int frames = static_cast<int>(std::ceil(clip->samples() / static_cast<double>(pitch)));
  std::vector<float> samples(static_cast<size_t>(frames) * clip->channels());
  mixer.Render(samples.data(), frames);
  return std::make_shared<engine::AudioClip>(clip->name(), clip->frequency(), clip->channels(),
                                             std::move(samples));
}

int RunSoundCommand(const SoundCommandOptions& options, const SoundPlayerFunction& play) {
  std::optional<Sound> key = ParseSound(options.key);
  if (!key)
    return Refuse("unknown sound key \"" + options.key + "\" (for example SE_TakeItem or BGM_Normal)");
  // Written as a negated range so that NaN is refused too, since every ordered comparison with NaN
  // is false.
  if (!(options.pitch > 0.0f && options.pitch <= kMaximumPitch)) {
    return Refuse("--pitch must be above 0 and at most " + std::to_string(static_cast<int>(kMaximumPitch)));
  }
  if (options.out.empty() && !play) return Refuse("nothing to do: give --out FILE.wav");

  SoundMasterDataPtr table;
  try {
    table = SoundMasterData::Load(options.table);
  } catch (const engine::SceneFileError& error) {
    return Refuse(error.what());
  }
  auto dictionary = table->ToDictionary();
  Wembric::Scripts::Data::AudioDictionary<Sound>::Entry entry;
  if (!dictionary->TryGet(*key, entry)) {
    return Refuse(engine::Resources::PathOf(options.table) + ": no sound for " + options.key);
  }

  engine::AudioClipPtr rendered = RenderSound(entry->clip(), entry->volume(), options.pitch);
  if (!options.out.empty()) {
    if (!engine::WavFile::Save(options.out, *rendered)) return 1;
    std::printf("%s: %s at pitch %.2f, %.3f s, %d Hz\n", options.out.c_str(), options.key.c_str(),
                options.pitch, rendered->length(), rendered->frequency());
  }
  // Playback comes after saving, so when it fails the command returns 1 with the WAV file already
  // written.
  if (play && !play(*rendered)) return 1;
  return 0;
}
