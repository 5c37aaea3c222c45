#include "platform/core/subscription.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace {

// A subscriber whose handler goes with it, as the game's components hold theirs.
class Listener : public engine::Component {
 public:
  void Listen(engine::Multicast<int>& event, std::vector<int>& heard) {
    subscription_ = event.Subscribe([&heard](int value) { heard.push_back(value); });
  }

 private:
  engine::Subscription subscription_;
};

TEST(Subscription, RemovesItsHandlerWhenItGoesOrIsReset) {
  engine::Multicast<int> event;
  std::vector<int> heard;
  {
    engine::Subscription first = event.Subscribe([&](int value) { heard.push_back(value); });
    engine::Subscription second = event.Subscribe([&](int value) { heard.push_back(10 * value); });
    event.Invoke(1);
    second.Reset();
    EXPECT_FALSE(second);
    EXPECT_TRUE(first);
    event.Invoke(2);
    second.Reset();  // a second reset removes nothing more
    EXPECT_EQ(event.count(), 1u);
  }
  event.Invoke(3);
  EXPECT_EQ(heard, (std::vector<int>{1, 10, 2}));
  EXPECT_TRUE(event.empty());
}

TEST(Subscription, MovesAndReplacesOneHandlerAndOutlivesItsEvent) {
  auto event = std::make_unique<engine::Multicast<int>>();
  int calls = 0;
  engine::Subscription held = event->Subscribe([&](int) { ++calls; });
  engine::Subscription moved = std::move(held);
  EXPECT_FALSE(held);
  held.Reset();  // the moved-from one owns nothing
  event->Invoke(0);
  EXPECT_EQ(calls, 1);
  // Assigning another subscription removes the one held before.
  moved = event->Subscribe([&](int) { calls += 100; });
  EXPECT_EQ(event->count(), 1u);
  event->Invoke(0);
  EXPECT_EQ(calls, 101);
  // A copy of the event carries the handlers, not the subscriptions.
  engine::Multicast<int> copy = *event;
  event.reset();
  EXPECT_FALSE(moved);
  moved.Reset();  // the event is gone: nothing to remove, nothing touched
  EXPECT_EQ(copy.count(), 1u);
}

TEST(Subscription, AComponentsHandlerGoesWithTheComponent) {
  engine::Multicast<int> event;
  std::vector<int> heard;
  engine::Scene scene;
  engine::GameObject& object = scene.CreateGameObject("listener");
  object.AddComponent<Listener>().Listen(event, heard);
  event.Invoke(1);
  scene.DestroyImmediate(object);
  event.Invoke(2);
  EXPECT_EQ(heard, (std::vector<int>{1}));
  EXPECT_TRUE(event.empty());
}

}  // namespace
