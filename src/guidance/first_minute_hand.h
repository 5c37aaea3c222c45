#pragma once
// The first minute's teaching hand (the promotional cursor's pictures): it shows the first drag of
// the joystick, then points at the nearest open circle until a circle has given experience, then at
// the nearest land board the player can pay into until the first payment. Each lesson is taught
// once per install: how far the player got is kept in the key-value store ("Guidance.firstMinute").
// The hand hides while its target is off screen (the goal arrow leads there) or the player is on it.
#include <cstdint>

#include "platform/core/subscription.h"
#include "platform/render/sprite.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_text.h"

class FirstMinuteHand : public engine::Component {
 public:
  static constexpr const char* kProgressKey = "Guidance.firstMinute";
  enum class Lesson : std::int32_t { Drag = 0, Circle = 1, Board = 2, Done = 3 };

  // Authored
  engine::Ref<engine::Image> hand;
  engine::Ref<engine::UIText> caption;
  engine::Sprite normalHand{"cursor/Hand"};
  engine::Sprite pressedHand{"cursor/HandPressed"};
  float dragDistance = 1.5f;     // world units the player walks to have learnt the drag
  float dragPixels = 180;        // how far the shown drag goes, in screen pixels at 960 high
  float arrivedDistance = 1.5f;  // the player stands on the target

  void Start() override;
  void Update() override;

  Lesson lesson() const { return lesson_; }
  // Where the hand points now, in screen pixels (valid while shown).
  engine::Vector2 pointedAt() const { return pointedAt_; }
  bool shown() const;

 private:
  void Advance();
  void BeginLesson();
  bool ShowDrag(double t);
  bool ShowAt(const engine::Vector3& world, double t);
  void Hide();
  void ShowCaption();
  engine::Transform* CircleTarget(const engine::Vector3& player) const;
  engine::Transform* BoardTarget(const engine::Vector3& player) const;

  Lesson lesson_ = Lesson::Drag;
  engine::Vector3 lessonStart_{0};
  bool started_ = false;
  int expAtStart_ = 0;
  bool paid_ = false;
  double startedAt_ = 0;
  engine::Vector2 pointedAt_{0};
  engine::Subscription chunkPaid_;
};
