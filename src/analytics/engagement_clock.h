#pragma once
// The engagement clock shared by both wrappers: game time accumulates, and once it reaches the
// interval one event is due and the interval is taken off (the remainder carries over, so a long
// frame delays events but does not drop them; at most one per frame).
namespace Tovax::HyperCasual {

inline bool AdvanceEngagementClock(float& time, float interval, float step) {
  time += step;
  if (time < interval) return false;
  time -= interval;
  return true;
}

}  // namespace Tovax::HyperCasual
