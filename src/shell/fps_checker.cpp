/*
 * Update sums one rate per frame while a countdown runs, then writes the mean to the text and
 * starts the next interval.
 */
#include "shell/fps_checker.h"

#include <cstdio>

#include "platform/loop/time.h"
#include "platform/scene/registry.h"

void FpsChecker::Update() {
  float dt = engine::Time::deltaTime();
  _time_mn -= dt;
  // A frame without game time (time scale 0) adds no rate.
  if (dt > 0) _time_cnt += engine::Time::timeScale() / dt;
  _frames += 1;
  if (_time_mn > 0) return;
  // This is a mean of rates: at time scale 1, frames of 10 and 20 ms give (100 + 50) / 2 = 75.
  _fps = _time_cnt / static_cast<float>(_frames);
  char shown[32];
  std::snprintf(shown, sizeof shown, "%.2f", _fps);
  if (text) text->SetText(shown);
  _time_cnt = 0;
  _time_mn = Interval;
  _frames = 0;
}

VILLAGE_COMPONENT(FpsChecker, fields) {
  fields.Field("text", &FpsChecker::text).Field("Interval", &FpsChecker::Interval);
}
