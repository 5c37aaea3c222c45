#include "shell/fps_checker.h"

#include <cstdio>

#include "platform/loop/time.h"
#include "platform/scene/registry.h"

void FpsChecker::Update() {
  // Real frames, on the real clock: the rate is the window's, also while the settings panel holds
  // the game clock (time scale 0), when a scaled rate would read 0.
  float dt = engine::Time::unscaledDeltaTime();
  _time_mn -= dt;
  if (dt > 0) _time_cnt += 1.0f / dt;
  _frames += 1;
  if (_time_mn > 0) return;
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
