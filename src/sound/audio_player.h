#pragma once
// Plays one-shot sound effects and looping music from an audio dictionary on a bounded number of
// audio sources: each kind has its slots, idle sources are reused, and when every slot is busy the
// oldest sound is cut off. Sources live under a scene object named "AudioPlayer" and come from a
// pool that keeps the idle ones.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "sound/audio_dictionary.h"
#include "sound/pool.h"

namespace Wembric::Scripts::Presentations {

// The key as text: texts as they are, enumeration values by their name (through ToString).
template <class TKey>
std::string AudioKeyText(const TKey& key) {
  if constexpr (std::is_convertible_v<TKey, std::string>) {
    return key;
  } else {
    return ToString(key);
  }
}

// The warning for a key without a playable entry: {0} is the player's name, {1} the key.
inline constexpr const char* kUndefinedKeyFormat = "[{0}] 未定義のKeyです: {1}";

// `format` with "{0}" and "{1}" replaced by the two texts.
inline std::string FormatTwo(std::string format, const std::string& first, const std::string& second) {
  const std::string texts[] = {first, second};
  for (int i = 0; i < 2; ++i) {
    std::string placeholder = "{" + std::to_string(i) + "}";
    for (size_t at = format.find(placeholder); at != std::string::npos;
         at = format.find(placeholder, at + texts[i].size())) {
      format.replace(at, placeholder.size(), texts[i]);
    }
  }
  return format;
}

template <class TAudioInfoKey>
class AudioPlayer {
 public:
  using Dictionary = Data::AudioDictionary<TAudioInfoKey>;
  using Entry = typename Dictionary::Entry;

  struct Config {
    int seAudioSourceMaxNum = 3;
    int bgmAudioSourceMaxNum = 1;
  };

  explicit AudioPlayer(std::shared_ptr<const Dictionary> audioDictionary)
      : AudioPlayer(nullptr, std::move(audioDictionary)) {}

  // A null config stands for the default one, a null dictionary for an empty one.
  AudioPlayer(const Config* config, std::shared_ptr<const Dictionary> audioDictionary)
      : _config(config ? *config : Config{}),
        _audioDictionary(audioDictionary ? std::move(audioDictionary) : std::make_shared<const Dictionary>()),
        _root(&engine::Engine::Current().scene().CreateGameObject("AudioPlayer")),
        _audioSourcePool(*_root),
        _seAudioSources(static_cast<size_t>(std::max(0, _config.seAudioSourceMaxNum))),
        _bgmAudioSources(static_cast<size_t>(std::max(0, _config.bgmAudioSourceMaxNum))) {}

  AudioPlayer(const AudioPlayer&) = delete;
  AudioPlayer& operator=(const AudioPlayer&) = delete;

  // Plays one effect once; `clipLength` gets the clip's length in seconds, 0 for an unknown key.
  void PlaySe(const TAudioInfoKey& key, float& clipLength, float volume = 1.0f, float pitch = 1.0f) {
    clipLength = 0.0f;
    Entry entry;
    if (!TryGetPlayable(key, entry)) return;
    clipLength = entry->clip()->length();
    engine::AudioSource* source = TakeSource(_seAudioSources);
    if (!source) return;  // no effect slots configured
    source->gameObject().name = "SE: " + AudioKeyText(key);
    Play(*source, *entry, volume, pitch, false);
  }

  // Plays music, looping, at the normal pitch.
  void PlayBgm(const TAudioInfoKey& key, float volume = 1.0f) {
    Entry entry;
    if (!TryGetPlayable(key, entry)) return;
    engine::AudioSource* source = TakeSource(_bgmAudioSources);
    if (!source) return;  // no music slots configured
    source->gameObject().name = "BGM: " + AudioKeyText(key);
    Play(*source, *entry, volume, 1.0f, true);
  }

  // Destroys the pooled sources and the root object (with the sources still in slots).
  void Dispose() {
    _audioSourcePool.Dispose();
    if (engine::GameObject* root = _root.get()) root->scene().Destroy(*root);
  }

  const std::vector<engine::Ref<engine::AudioSource>>& seAudioSources() const { return _seAudioSources; }
  const std::vector<engine::Ref<engine::AudioSource>>& bgmAudioSources() const { return _bgmAudioSources; }
  engine::GameObject* root() const { return _root.get(); }
  const Config& config() const { return _config; }

 private:
  // An entry of the key that has a clip; otherwise the undefined-key warning.
  bool TryGetPlayable(const TAudioInfoKey& key, Entry& entry) const {
    if (_audioDictionary->TryGetRandomly(key, entry) && entry->clip()) return true;
    engine::Log::Warning(FormatTwo(kUndefinedKeyFormat, "AudioPlayer", AudioKeyText(key)));
    return false;
  }

  static void Play(engine::AudioSource& source, const Data::IAudioInfo<TAudioInfoKey>& entry, float volume,
                   float pitch, bool loop) {
    if (source.isPlaying()) source.Stop();
    source.SetClip(entry.clip());
    source.SetVolume(entry.volume() * volume);
    source.SetLoop(loop);
    source.SetBus(loop ? engine::AudioBus::Music : engine::AudioBus::Effects);
    source.SetPitch(pitch);
    source.Play();
  }

  // The slot algorithm: keep playing sources and the first idle one at the front in their order,
  // return further idle ones to the pool; hand out the idle one, else a pooled one in the first
  // empty slot, else the oldest (slot 0), which then moves to the last slot.
  engine::AudioSource* TakeSource(std::vector<engine::Ref<engine::AudioSource>>& slots) {
    engine::AudioSource* idle = nullptr;
    size_t write = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      engine::Ref<engine::AudioSource> source = slots[i];
      slots[i] = nullptr;
      if (!source) continue;  // empty, or destroyed by other code
      if (source->isPlaying() || !idle) {
        if (!source->isPlaying()) idle = source.get();
        slots[write++] = source;
        continue;
      }
      _audioSourcePool.Return(*source);
    }
    if (idle) return idle;
    if (write < slots.size()) {
      engine::AudioSource& pooled = _audioSourcePool.Get();
      slots[write] = &pooled;
      return &pooled;
    }
    if (slots.empty()) return nullptr;
    engine::Ref<engine::AudioSource> oldest = slots.front();
    for (size_t i = 0; i + 1 < slots.size(); ++i) slots[i] = slots[i + 1];
    slots.back() = oldest;
    return oldest.get();
  }

  Config _config;
  std::shared_ptr<const Dictionary> _audioDictionary;
  engine::Ref<engine::GameObject> _root;
  Utils::Pool<engine::AudioSource> _audioSourcePool;
  std::vector<engine::Ref<engine::AudioSource>> _seAudioSources;
  std::vector<engine::Ref<engine::AudioSource>> _bgmAudioSources;
};

}  // namespace Wembric::Scripts::Presentations
