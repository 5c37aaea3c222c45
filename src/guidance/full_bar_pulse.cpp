/*
 * Blends the gauge's fill between the colour it had on the first update and pulseColor, and puts
 * that first colour back whenever no house is awaited.
 */
#include "guidance/full_bar_pulse.h"

#include <cmath>

#include "guidance/level_progress.h"
#include "platform/loop/time.h"
#include "platform/scene/field_checks.h"
#include "platform/scene/registry.h"

VILLAGE_COMPONENT(FullBarPulse, fields) {
  fields.Field("gauge", &FullBarPulse::gauge)
      .Field("pulseColor", &FullBarPulse::pulseColor)
      .Field("seconds", &FullBarPulse::seconds, engine::fieldchecks::Between(0.05, 100));
}

void FullBarPulse::Update() {
  engine::Slider* bar = gauge.get();
  if (!bar) return;
  // Taken once, before the first write to fillColor; later a half-blended colour would become the
  // base.
  if (!haveBase_) {
    base_ = bar->fillColor;
    haveBase_ = true;
  }
  pulsing_ = LevelProgress::Now().AwaitsHouse();
  if (!pulsing_) {
    bar->fillColor = base_;
    return;
  }
  // Real time: the pulse goes on while the settings panel holds the game clock.
  const double phase = std::fmod(engine::Time::unscaledTime(), static_cast<double>(seconds)) / seconds;
  // A cosine wave: 0 at phase 0, 1 at 0.5 and 0 again at 1, so the wrap shows no jump.
  const float t = static_cast<float>(0.5 - 0.5 * std::cos(phase * 2 * engine::math::kPi));
  bar->fillColor = engine::Color::Lerp(base_, pulseColor, t);
}
