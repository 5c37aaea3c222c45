#pragma once
// Clips loaded from packaged sound files, each file decoded once. Authored fields refer to clips
// by asset path ("sounds/se_take_item.wav"); clips made in code get a generated name when a
// field holding them is copied, so that copies share the clip.
#include <string>

#include "platform/audio/audio_clip.h"
#include "platform/scene/field_codec.h"

namespace engine {

class AudioClipLibrary {
 public:
  // The clip of the WAV file at `path` (absolute, or relative to the assets folder). Throws WavError
  // naming the file when it is missing or broken.
  static AudioClipPtr Load(const std::string& path);
  // The path a field writes for `clip`: its asset path, or a generated "#clip" name.
  static std::string NameOf(const AudioClipPtr& clip);
  // A clip by a name NameOf gave, or by asset path.
  static AudioClipPtr Resolve(const std::string& name);
  // Forgets every clip that nothing else holds.
  static int UnloadUnused();
};

// Audio clip fields: an asset path, or null for none.
template <>
struct FieldCodec<AudioClipPtr> {
  static void Read(const Json& j, AudioClipPtr& out, ReferenceContext&);
  static Json Write(const AudioClipPtr& clip, ReferenceContext&);
};

}  // namespace engine
