#pragma once
// One piece of a burst body: a box of `size` and `color` that flies, lands and shrinks away. Bursts
// create fragments (with a box MeshRenderer of the same colour) and remove them at the end of their
// `lifetime`; during the last `fadeTime` seconds their scale goes down to nothing. A fragment whose
// object is deactivated leaves the simulation for good.
#include "platform/core/math.h"
#include "platform/scene/component.h"

namespace engine {

class Fragment : public Component {
 public:
  Vector3 size{1, 1, 1};
  Color color = Color::White();
  float lifetime = 3.5f;
  float fadeTime = 1.0f;
  float age = 0;  // seconds of game time since the burst

  void OnDisable() override;
  // Scale factor for the current age: 1 until the fade starts, then down to 0.
  float FadeScale() const;
};

}  // namespace engine
