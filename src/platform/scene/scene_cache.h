#pragma once
// A value derived from a scene's component list (e.g. the components of a few kinds), made again only
// when that list changed: a frame's lookups then cost what the gathered entries cost, not the whole
// scene. One per thread where runs may share a process.
#include <cstdint>

#include "platform/scene/scene.h"

namespace engine {

template <class Value>
class SceneCache {
 public:
  // The value for the scene's present component list; `make(scene, value)` fills a cleared value
  // when the list changed since the last call (or another scene is asked about).
  template <class Make>
  const Value& Get(const Scene& scene, Make&& make) {
    if (scene_ != &scene || version_ != scene.componentsVersion()) {
      scene_ = &scene;
      version_ = scene.componentsVersion();
      value_ = Value();
      make(scene, value_);
    }
    return value_;
  }

 private:
  const Scene* scene_ = nullptr;
  uint64_t version_ = 0;
  Value value_{};
};

}  // namespace engine
