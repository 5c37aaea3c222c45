#pragma once
// Handle to a tween sequence (see SequenceCore for the placement rules):
//   Tweens::Sequence().Append(a).Join(b).AppendCallback([] { ... }).AppendInterval(0.5f);
#include <memory>

#include "platform/tween/sequence_core.h"
#include "platform/tween/tween_handle.h"

namespace engine {

class Sequence : public TweenSettings<Sequence> {
 public:
  Sequence() = default;
  explicit Sequence(std::shared_ptr<SequenceCore> core);

  // After everything placed so far.
  Sequence& Append(const TweenHandle& tween);
  // At the same time as the tween placed last.
  Sequence& Join(const TweenHandle& tween);
  Sequence& Insert(float at, const TweenHandle& tween);
  // Before everything placed so far, which moves later by the tween's length.
  Sequence& Prepend(const TweenHandle& tween);
  Sequence& AppendCallback(Callback callback);
  Sequence& InsertCallback(float at, Callback callback);
  Sequence& PrependCallback(Callback callback);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);

 private:
  template <class Change>
  Sequence& Build(Change change);
};

}  // namespace engine
