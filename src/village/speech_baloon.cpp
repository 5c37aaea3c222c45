/*
 * Starts a single looping tween on the balloon's own transform and needs no work per frame.
 */
#include "village/speech_baloon.h"

#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"

VILLAGE_COMPONENT(SpeechBaloon, fields) {
  fields.Field("strength", &SpeechBaloon::strength)
      .Field("duration", &SpeechBaloon::duration)
      .Field("vibrato", &SpeechBaloon::vibrato);
}

void SpeechBaloon::Start() {
  // The shake fades within each loop, so by default it dies down and starts afresh every 0.5
  // seconds.
  engine::Tweens::ShakePosition(transform(), duration, strength, vibrato, /*randomness=*/1,
                                /*snapping=*/false,
                                /*fadeOut=*/true)
      .SetLoops(-1, engine::LoopType::Restart)
      .SetEase(engine::Ease::Linear);
}
