// The object pool: created on first use, hands out the first free copy, never mixes templates.
#include "resources/object_pool.h"

#include <gtest/gtest.h>

#include "platform/loop/engine.h"

namespace {

class ObjectPoolTest : public testing::Test {
 protected:
  // The original is inactive, so a copy is only usable if the pool switches it on. The child shows
  // whether the whole hierarchy is copied.
  engine::GameObject& Template(const std::string& name) {
    auto& original = engine.scene().CreateGameObject(name);
    original.SetActive(false);
    engine.scene().CreateGameObject("Child", &original.transform());
    return original;
  }
  // Goes through the global accessor each time, as callers do, so the pool is created on demand
  // when a test has not made one.
  engine::GameObject& Get(const engine::GameObject& original, engine::Vector3 at = {0, 0, 0}) {
    return ObjectPool::instance().GetGameObject(original, at, engine::Quaternion(1, 0, 0, 0));
  }
  engine::Engine engine;
};

TEST_F(ObjectPoolTest, FirstUseCreatesOnePoolObject) {
  ObjectPool& pool = ObjectPool::instance();
  EXPECT_EQ(pool.gameObject().name, "ObjectPool");
  EXPECT_EQ(&ObjectPool::instance(), &pool);
  // The second call has to find the first pool instead of adding another to the scene.
  EXPECT_EQ(engine.scene().FindObjectsOfType<ObjectPool>().size(), 1u);
}

TEST_F(ObjectPoolTest, AnActivePoolInTheSceneIsFoundRatherThanMade) {
  // Has to exist before the first call to instance, which would otherwise create its own pool
  // object.
  auto& existing = engine.scene().CreateGameObject("Pools").AddComponent<ObjectPool>();
  EXPECT_EQ(&ObjectPool::instance(), &existing);
  EXPECT_EQ(engine.scene().Find("ObjectPool"), nullptr);
}

TEST_F(ObjectPoolTest, BusyCopiesAreNotHandedOutTwice) {
  auto& original = Template("Coin");
  auto& a = Get(original, {1, 0, 0});
  // The first copy is still active, so the pool has to make another.
  auto& b = Get(original, {2, 0, 0});
  EXPECT_NE(&a, &b);
  EXPECT_TRUE(a.activeInHierarchy());
  EXPECT_EQ(a.transform().parent(), &ObjectPool::instance().transform());
  EXPECT_EQ(b.transform().position(), engine::Vector3(2, 0, 0));
  EXPECT_EQ(b.transform().childCount(), 1);
}

TEST_F(ObjectPoolTest, TheFirstCreatedFreeCopyIsReusedWherever) {
  auto& original = Template("Coin");
  auto& a = Get(original);
  auto& b = Get(original);
  // Released in the opposite order to creation. The next request gets a, so the choice follows
  // creation order, not which copy was freed first or last.
  ObjectPool::instance().ReleaseGameObject(b);
  ObjectPool::instance().ReleaseGameObject(a);
  auto& again = Get(original, {5, 1, 0});
  EXPECT_EQ(&again, &a);
  EXPECT_TRUE(again.activeSelf());
  EXPECT_EQ(again.transform().position(), engine::Vector3(5, 1, 0));
  EXPECT_EQ(ObjectPool::instance().CopiesOf(original).size(), 2u);
}

TEST_F(ObjectPoolTest, ACopyUnderAnInactiveParentCountsAsFree) {
  auto& original = Template("Coin");
  auto& copy = Get(original);
  auto& holder = engine.scene().CreateGameObject("Holder");
  copy.transform().SetParent(&holder.transform());
  // The copy itself is never switched off. Being hidden by its parent is enough to make it free,
  // so attaching copies to objects that get deactivated hands them back to the pool.
  holder.SetActive(false);
  EXPECT_EQ(&Get(original, {3, 0, 0}), &copy);
  EXPECT_EQ(copy.transform().parent(), &holder.transform());  // reused under the caller's parent
  EXPECT_EQ(ObjectPool::instance().CopiesOf(original).size(), 1u);
}

TEST_F(ObjectPoolTest, TemplatesNeverShareCopies) {
  auto& coin = Template("Item");
  // Both templates have the same name, so copies cannot be told apart by name; the template object
  // itself has to be the key.
  auto& cabbage = Template("Item");
  auto& coinCopy = Get(coin);
  // Leaves a free copy that a mixed-up pool would wrongly hand out for the other template.
  coinCopy.SetActive(false);
  auto& cabbageCopy = Get(cabbage);
  EXPECT_NE(&cabbageCopy, &coinCopy);
  EXPECT_EQ(ObjectPool::instance().CopiesOf(coin).size(), 1u);
  EXPECT_EQ(ObjectPool::instance().CopiesOf(cabbage).size(), 1u);
}

TEST_F(ObjectPoolTest, CopiesDestroyedElsewhereAreSkipped) {
  auto& original = Template("Coin");
  auto& doomed = Get(original);
  doomed.SetActive(false);
  // The copy disappears without the pool being told, while it would have been the first free
  // choice. The pool has to pass over it and forget it, which leaves only the fresh copy in the
  // list.
  engine.scene().DestroyImmediate(doomed);
  auto& fresh = Get(original);
  EXPECT_TRUE(fresh.activeInHierarchy());
  EXPECT_EQ(ObjectPool::instance().CopiesOf(original), std::vector<engine::GameObject*>{&fresh});
}

}  // namespace
