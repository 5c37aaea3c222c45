#pragma once
// A timeline of tweens and callbacks played as one tween. Children are placed when the sequence is
// built (append after the end, join alongside the last placed tween, insert at a time, prepend before
// everything) and the sequence then drives their clocks. Building stops once the sequence has started.
// The sequence's own ease defaults to Linear so that children keep their timing.
#include <memory>
#include <vector>

#include "platform/tween/tween_core.h"

namespace engine {

class SequenceCore : public TweenCore {
 public:
  SequenceCore();

  void Append(std::shared_ptr<TweenCore> tween);
  void Join(std::shared_ptr<TweenCore> tween);
  void Insert(double at, std::shared_ptr<TweenCore> tween);
  void Prepend(std::shared_ptr<TweenCore> tween);
  void AppendCallback(Callback callback);
  void InsertCallback(double at, Callback callback);
  void PrependCallback(Callback callback);
  void AppendInterval(double seconds);
  void PrependInterval(double seconds);

  size_t itemCount() const { return items_.size(); }

 protected:
  void ApplyAt(double position, int loop) override;
  void OnLoopBegins(int loop) override;
  void OnKilled() override;
  void ShowStart() override { RewindChildren(); }

 private:
  struct Item {
    double start;
    std::shared_ptr<TweenCore> tween;  // or a callback
    Callback callback;
    bool fired = false;
  };

  bool CanBuild(const char* operation) const;
  bool Adopt(const std::shared_ptr<TweenCore>& tween);
  void Place(Item item);
  void ShiftAll(double seconds);
  void GrowTo(double end);
  void PlayForward(double time);
  void PlayBackward(double time);
  void RewindChildren();

  std::vector<Item> items_;  // ordered by start time, then by placement
  double lastPlacedAt_ = 0;
  double lastTime_ = 0;
};

}  // namespace engine
