/*
 * Keeps one process-wide map from names to shared clips and uses it to turn clip fields into JSON
 * and back. Write stores the name that NameOf gives and Read resolves it, so a copied field shares
 * the same clip object. The map has no lock, so calls must not overlap.
 */
#include "platform/audio/audio_clip_library.h"

#include <map>

#include "platform/audio/wav_file.h"
#include "platform/scene/scene_loader.h"

namespace engine {
namespace {

constexpr const char* kGeneratedPrefix = "#clip";

std::map<std::string, AudioClipPtr>& Clips() {
  static std::map<std::string, AudioClipPtr> clips;
  return clips;
}

}  // namespace

AudioClipPtr AudioClipLibrary::Load(const std::string& path) {
  auto& clips = Clips();
  if (auto found = clips.find(path); found != clips.end()) return found->second;
  AudioClipPtr clip = WavFile::Load(Resources::PathOf(path));
  // Reached only when loading did not throw, so a failed path is not remembered and the next call
  // tries the file again.
  clips[path] = clip;
  return clip;
}

std::string AudioClipLibrary::NameOf(const AudioClipPtr& clip) {
  auto& clips = Clips();
  for (const auto& [name, known] : clips)
    if (known == clip) return name;
  // A clip made in code is registered on first request, for example as "#clip1:beep". The map then
  // keeps it alive until UnloadUnused finds no other holder.
  static int generated = 0;
  std::string name = kGeneratedPrefix + std::to_string(++generated) + ":" + clip->name();
  clips[name] = clip;
  return name;
}

AudioClipPtr AudioClipLibrary::Resolve(const std::string& name) {
  if (name.starts_with(kGeneratedPrefix)) {
    auto found = Clips().find(name);
    // A generated name has no file behind it, so once its clip has been unloaded it cannot be
    // loaded again.
    if (found == Clips().end()) throw WavError(name + ": no such clip");
    return found->second;
  }
  return Load(name);
}

int AudioClipLibrary::UnloadUnused() {
  // A use count of 1 means that the map's own pointer is the last one.
  return static_cast<int>(
      std::erase_if(Clips(), [](const auto& entry) { return entry.second.use_count() == 1; }));
}

void FieldCodec<AudioClipPtr>::Read(const Json& j, AudioClipPtr& out, ReferenceContext&) {
  if (j.is_null()) {
    out.reset();
    return;
  }
  if (!j.is_string()) detail::ThrowExpected("a sound file path", j);
  try {
    out = AudioClipLibrary::Resolve(j.get<std::string>());
  } catch (const WavError& error) {
    throw FieldError(error.what());
  }
}

Json FieldCodec<AudioClipPtr>::Write(const AudioClipPtr& clip, ReferenceContext&) {
  if (!clip) return nullptr;
  return AudioClipLibrary::NameOf(clip);
}

}  // namespace engine
