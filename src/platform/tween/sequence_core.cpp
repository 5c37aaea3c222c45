/*
 * Keeps children and callbacks in a list sorted by start time and plays them from the sequence's
 * own clock. Building calls place items and stretch the duration. Once running, ApplyAt turns the
 * loop position into a time and compares it with lastTime_ to choose forward or backward play,
 * which moves each child with GoTo. Loop starts and rewinds reset the children and re-arm the
 * callbacks.
 */
#include "platform/tween/sequence_core.h"

#include <algorithm>
#include <string>

#include "platform/log/log.h"

namespace engine {
namespace {
// An item this close ahead counts as reached, so rounding in the summed frame times does not delay
// it by a frame.
constexpr double kArrival = 1e-6;
}

SequenceCore::SequenceCore() : TweenCore(0, Ease::Linear) {}

bool SequenceCore::CanBuild(const char* operation) const {
  if (!started() && active()) return true;
  Log::Warning(std::string("tween sequence: ") + operation + " ignored, the sequence has already started");
  return false;
}

// Takes a tween over for this sequence. Call it after CanBuild, so that a refused tween is not
// marked as nested, and before reading fullDuration(), which is infinite until an endless tween is
// cut to one loop.
bool SequenceCore::Adopt(const std::shared_ptr<TweenCore>& tween) {
  if (!tween || !tween->active() || tween->nested() || tween.get() == this) {
    Log::Warning("tween sequence: a missing, killed or already nested tween cannot be added");
    return false;
  }
  if (tween->loops() < 0) {
    Log::Warning("tween sequence: an endless tween plays one loop inside a sequence");
    tween->SetLoops(1, tween->loopType());
  }
  tween->MarkNested();
  return true;
}

void SequenceCore::Place(Item item) {
  // upper_bound finds the place behind equal starts: with items at 0, 1, 1 and 2, a new one at 1
  // goes fourth. Items that share a time thus play in the order they were placed.
  auto after = std::upper_bound(items_.begin(), items_.end(), item.start,
                                [](double start, const Item& other) { return start < other.start; });
  items_.insert(after, std::move(item));
}

void SequenceCore::GrowTo(double end) {
  if (end > duration()) SetDurationOf(end);
}

// Moves lastPlacedAt_ too, so that a later Join still lines up with the same tween.
void SequenceCore::ShiftAll(double seconds) {
  for (Item& item : items_) item.start += seconds;
  lastPlacedAt_ += seconds;
  SetDurationOf(duration() + seconds);
}

void SequenceCore::Append(std::shared_ptr<TweenCore> tween) {
  Insert(duration(), std::move(tween));
}

// After a 2 s tween at 0, joining one of 3 s also puts it at 0 and makes the sequence 3 s long;
// the next Append starts at 3.
void SequenceCore::Join(std::shared_ptr<TweenCore> tween) {
  Insert(lastPlacedAt_, std::move(tween));
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
  if (!CanBuild("insert") || !Adopt(tween)) return;
  at = std::max(0.0, at);
  // Read before the tween is moved into the item; it includes the child's delay and all its loops.
  double span = tween->fullDuration();
  Place({at, std::move(tween), nullptr});
  lastPlacedAt_ = at;
  GrowTo(at + span);
}

void SequenceCore::Prepend(std::shared_ptr<TweenCore> tween) {
  if (!CanBuild("prepend") || !Adopt(tween)) return;
  ShiftAll(tween->fullDuration());
  // Goes in front directly, because Place would put it behind other items at 0.
  items_.insert(items_.begin(), Item{0, std::move(tween), nullptr});
  lastPlacedAt_ = 0;
}

void SequenceCore::AppendCallback(Callback callback) {
  InsertCallback(duration(), std::move(callback));
}

// lastPlacedAt_ stays as it is: Join lines up with tweens, not with callbacks.
void SequenceCore::InsertCallback(double at, Callback callback) {
  if (!CanBuild("insert callback")) return;
  at = std::max(0.0, at);
  Place({at, nullptr, std::move(callback)});
  GrowTo(at);
}

void SequenceCore::PrependCallback(Callback callback) {
  if (!CanBuild("prepend callback")) return;
  items_.insert(items_.begin(), Item{0, nullptr, std::move(callback)});
}

void SequenceCore::AppendInterval(double seconds) {
  if (!CanBuild("append interval")) return;
  SetDurationOf(duration() + std::max(0.0, seconds));
}

void SequenceCore::PrependInterval(double seconds) {
  if (!CanBuild("prepend interval")) return;
  ShiftAll(std::max(0.0, seconds));
}

void SequenceCore::ApplyAt(double position, int /*loop*/) {
  double time = duration() > 0 ? duration() * EasedProgress(position) : 0;
  // An equal time counts as forward, so items at 0 play on the first step. An ease that overshoots
  // can turn play backward within a loop.
  if (time >= lastTime_)
    PlayForward(time);
  else
    PlayBackward(time);
  lastTime_ = time;
}

void SequenceCore::PlayForward(double time) {
  // active() is asked at every item because a callback may kill the sequence midway.
  for (size_t i = 0; i < items_.size() && active(); ++i) {
    Item& item = items_[i];
    if (item.start > time + kArrival) break;
    if (item.tween) {
      if (item.tween->active() && !item.tween->completed()) item.tween->GoTo(time - item.start);
    } else if (!item.fired) {
      // Set before the call, so that a callback which moves the sequence again does not fire
      // twice.
      item.fired = true;
      Fire(item.callback);
    }
  }
}

void SequenceCore::PlayBackward(double time) {
  for (size_t i = items_.size(); i-- > 0 && active();) {
    Item& item = items_[i];
    if (item.tween) {
      // Children that never started have nothing to undo. For a time before the child's start the
      // clamp takes it to its beginning.
      if (item.tween->active() && item.tween->started()) item.tween->GoTo(std::max(0.0, time - item.start));
    } else if (item.start > time + kArrival) {
      item.fired = false;  // fires again when played forward past it
    }
  }
}

// Odd Yoyo loops run from the end down, so the children keep their state and lastTime_ moves to
// the end, which makes the next step play backward. Other loops start over and need completed
// children and fired callbacks reset.
void SequenceCore::OnLoopBegins(int loop) {
  bool backwardLeg = loopType() == LoopType::Yoyo && loop % 2 == 1;
  if (backwardLeg) {
    lastTime_ = duration();
    return;
  }
  RewindChildren();
}

void SequenceCore::RewindChildren() {
  // Latest first, so that the earliest child's start value is the one left showing.
  for (size_t i = items_.size(); i-- > 0;) {
    Item& item = items_[i];
    item.fired = false;
    if (item.tween && item.tween->active()) item.tween->Rewind();
  }
  lastTime_ = 0;
}

// The children end with the sequence, without their own onKill callbacks.
void SequenceCore::OnKilled() {
  for (Item& item : items_)
    if (item.tween) item.tween->KillSilently();
}

}  // namespace engine
