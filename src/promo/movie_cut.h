#pragma once
// Ends the staged shot it belongs to (the Level on its object or an ancestor) after `length` seconds of
// game time: as a win, so that the level driver goes on to the next shot, or, with `retake`, as a loss,
// so that the same shot is played again.
#include "platform/routine/routine.h"
#include "platform/scene/component.h"

class MovieCut : public engine::Component {
 public:
  // Authored
  float length = 10;
  bool retake = false;

  void Start() override;

 private:
  engine::Routine Cut();
};
