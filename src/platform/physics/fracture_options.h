#pragma once
// How a body bursts: about `fragmentCount` boxes cut from its bounds, flung outward at up to `force`
// units per second plus `upwardForce` upward, turning at up to `spin` radians per second, removed
// after `lifetime` seconds with a shrinking fade over the last `fadeTime`. The intact body is hidden
// by deactivating it (its colliders go with it), or, with `hideByDeactivating` off, by turning off
// its renderers only.
#include "platform/scene/field_codec.h"

namespace engine {

struct FractureOptions {
  int fragmentCount = 24;
  float force = 4.0f;
  float upwardForce = 3.0f;
  float spin = 6.0f;
  float lifetime = 3.5f;
  float fadeTime = 1.0f;
  bool hideByDeactivating = true;

  static constexpr int kMaxFragments = 216;
  static void Describe(RecordFields<FractureOptions>& fields);
};

}  // namespace engine
