/*
 * Forwards each building call to the SequenceCore behind the handle and returns the handle, so
 * that calls can be chained. The chain goes on even when the core refuses a step; refusals show up
 * only as warnings in the log. A handle without a core ignores the calls.
 */
#include "platform/tween/sequence.h"

namespace engine {

Sequence::Sequence(std::shared_ptr<SequenceCore> core) : TweenSettings(std::move(core)) {}

template <class Change>
Sequence& Sequence::Build(Change change) {
  // The cast is unchecked and relies on the constructor taking nothing but a SequenceCore.
  // `change` runs before Build returns, so the lambdas may capture their arguments by reference.
  if (core_) change(static_cast<SequenceCore&>(*core_));
  return *this;
}

Sequence& Sequence::Append(const TweenHandle& tween) {
  return Build([&](SequenceCore& s) { s.Append(tween.core()); });
}

Sequence& Sequence::Join(const TweenHandle& tween) {
  return Build([&](SequenceCore& s) { s.Join(tween.core()); });
}

// The core raises a negative `at` to 0.
Sequence& Sequence::Insert(float at, const TweenHandle& tween) {
  return Build([&](SequenceCore& s) { s.Insert(at, tween.core()); });
}

Sequence& Sequence::Prepend(const TweenHandle& tween) {
  return Build([&](SequenceCore& s) { s.Prepend(tween.core()); });
}

Sequence& Sequence::AppendCallback(Callback callback) {
  return Build([&](SequenceCore& s) { s.AppendCallback(std::move(callback)); });
}

Sequence& Sequence::InsertCallback(float at, Callback callback) {
  return Build([&](SequenceCore& s) { s.InsertCallback(at, std::move(callback)); });
}

Sequence& Sequence::PrependCallback(Callback callback) {
  return Build([&](SequenceCore& s) { s.PrependCallback(std::move(callback)); });
}

Sequence& Sequence::AppendInterval(float seconds) {
  return Build([&](SequenceCore& s) { s.AppendInterval(seconds); });
}

Sequence& Sequence::PrependInterval(float seconds) {
  return Build([&](SequenceCore& s) { s.PrependInterval(seconds); });
}

}  // namespace engine
