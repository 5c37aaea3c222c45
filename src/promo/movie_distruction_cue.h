#pragma once
// Smashes staged obstacles on cue: the first `delay` seconds after start, each next one `interval`
// seconds later, in list order. Each smash runs on its own obstacle.
#include <vector>

#include "platform/routine/routine.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "promo/movie_distruction.h"

class MovieDistructionCue : public engine::Component {
 public:
  // Authored
  std::vector<engine::Ref<MovieDistruction>> targets;
  float delay = 1;
  float interval = 0.5f;

  void Start() override;

 private:
  engine::Routine Play();
};
