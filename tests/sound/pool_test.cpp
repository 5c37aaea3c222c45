/*
 * Checks a component pool that creates objects under a root, deactivates the ones given back and
 * hands them out again, newest first. The tests borrow with Get, give back with Return, and read
 * the scene hierarchy to see whether an object was created, reused or destroyed.
 */
#include "sound/pool.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_source.h"

namespace {

using engine::AudioSource;
using Wembric::Scripts::Utils::Pool;

class PoolTest : public ::testing::Test {
 protected:
  engine::Engine engine_;
  engine::GameObject& root_ = engine_.scene().CreateGameObject("Root");
  // Members are built in this order and destroyed in reverse, so the pool goes before the engine
  // that owns its objects.
  Pool<AudioSource> pool_{root_};
};

TEST_F(PoolTest, NewObjectsAreNamedAfterTheTypeUnderTheRoot) {
  AudioSource& source = pool_.Get();
  EXPECT_EQ(source.gameObject().name, "AudioSource");
  EXPECT_EQ(source.transform().parent(), &root_.transform());
  EXPECT_TRUE(source.gameObject().activeSelf());
}

TEST_F(PoolTest, ReturnedObjectsAreInactiveAndReusedLastInFirstOut) {
  AudioSource& a = pool_.Get();
  AudioSource& b = pool_.Get();
  pool_.Return(a);
  pool_.Return(b);
  EXPECT_FALSE(a.gameObject().activeSelf());
  EXPECT_EQ(pool_.idleCount(), 2);

  EXPECT_EQ(&pool_.Get(), &b);
  EXPECT_TRUE(b.gameObject().activeSelf());
  EXPECT_EQ(&pool_.Get(), &a);
  // Two children after four Get calls show that the later two created nothing.
  EXPECT_EQ(root_.transform().childCount(), 2);
}

TEST_F(PoolTest, IdleObjectDestroyedElsewhereIsPassedOver) {
  AudioSource& a = pool_.Get();
  AudioSource& b = pool_.Get();
  pool_.Return(a);
  pool_.Return(b);
  // b was returned last and would come out next; the pool must skip it and reach a.
  engine_.scene().DestroyImmediate(b.gameObject());
  EXPECT_EQ(&pool_.Get(), &a);
}

TEST_F(PoolTest, DisposeDestroysTheIdleObjectsOnly) {
  AudioSource& lent = pool_.Get();
  // The Ref can be tested after the object is destroyed, where a plain reference would dangle.
  engine::Ref<AudioSource> idle = &pool_.Get();
  pool_.Return(*idle);
  pool_.Dispose();
  // A frame passes before the check, which leaves room for destruction that is deferred.
  engine_.RunFrames(1);
  EXPECT_FALSE(idle);
  EXPECT_EQ(root_.transform().childCount(), 1);
  EXPECT_EQ(root_.transform().GetChild(0), &lent.transform());
}

TEST(PoolTypeNameTest, IsTheClassNameWithoutNamespace) {
  EXPECT_EQ(Wembric::Scripts::Utils::ComponentTypeName<AudioSource>(), "AudioSource");
}

}  // namespace
