// The fracture burst: the intact body hides, fragments cut from its bounds fly, land on the ground,
// fade and are gone after their lifetime.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_world.h"
#include "platform/physics/fracture_burst.h"
#include "platform/physics/fracture_world.h"
#include "platform/physics/fragment.h"
#include "platform/render/mesh_renderer.h"

namespace {

using engine::Color;
using engine::Fragment;
using engine::Vector3;

// A house: a 4 × 3 × 4 red box body with a blue 4 × 1 × 4 roof, and a solid collider, standing at
// `position` on the floor.
engine::GameObject& House(engine::Engine& engine, const std::string& name, const Vector3& position) {
  engine::GameObject& house = engine.scene().CreateGameObject(name);
  house.transform().SetPosition(position);
  engine::GameObject& body = engine.scene().CreateGameObject("Body", &house.transform());
  // The body is centred at 1.5 and 3 tall, so it fills y 0 to 3; the roof, centred at 3.5 and 1
  // tall, fills 3 to 4. The burst test tells red from blue by that boundary at y = 3.
  body.transform().SetLocalPosition({0, 1.5f, 0});
  body.transform().SetLocalScale({4, 3, 4});
  auto& walls = body.AddComponent<engine::MeshRenderer>();
  walls.material.color = {1, 0, 0, 1};
  engine::GameObject& roof = engine.scene().CreateGameObject("Roof", &house.transform());
  roof.transform().SetLocalPosition({0, 3.5f, 0});
  roof.transform().SetLocalScale({4, 1, 4});
  roof.AddComponent<engine::MeshRenderer>().material.color = {0, 0, 1, 1};
  // The one collider sits on the root and covers both parts: centre 2 and height 4 give y 0 to 4.
  auto& solid = house.AddComponent<engine::BoxCollider>();
  solid.center = {0, 2, 0};
  solid.size = {4, 4, 4};
  // Brings physics up to date with the transforms just set, since callers burst the house or cast
  // rays before any frame has run.
  engine::Physics::SyncTransforms();
  return house;
}

// Asks the scene afresh, so it stays usable after fragments have gone, when the pointers returned
// by a burst must no longer be followed.
std::vector<Fragment*> LiveFragments(engine::Engine& engine) {
  return engine.scene().FindObjectsOfType<Fragment>();
}

class FractureTest : public ::testing::Test {
 protected:
  void SetUp() override { physics_test::Floor(engine); }
  engine::Engine engine;
};

TEST_F(FractureTest, BurstHidesTheBodyAndFlingsColouredFragmentsFromItsBounds) {
  engine::GameObject& house = House(engine, "House", {0, 0, 0});
  std::vector<Fragment*> fragments = engine::Fracture::Burst(house);
  EXPECT_FALSE(house.activeSelf());
  // The ray runs down the middle of the house and would meet its collider first if that were still
  // there. The hit is dereferenced unchecked, so the floor below must catch the ray.
  EXPECT_FALSE(engine::Physics::Raycast({0, 10, 0}, {0, -1, 0})->collider->gameObject().name == "House")
      << "its collider went with it";
  ASSERT_GE(fragments.size(), 12u);
  ASSERT_LE(fragments.size(), 24u);
  // The house's own extent. No frame has run since the burst, so the fragments' centres must still
  // lie inside it.
  engine::Bounds bounds{{-2, 0, -2}, {2, 4, 2}};
  for (Fragment* fragment : fragments) {
    Vector3 at = fragment->transform().position();
    EXPECT_TRUE(bounds.Contains(at)) << engine::math::ToString(at);
    EXPECT_GT(fragment->size.x, 0.5f);
    // The roof's fragments are blue, the walls' red; a renderer carries the same colour.
    Color expected = at.y > 3 ? Color{0, 0, 1, 1} : Color{1, 0, 0, 1};
    EXPECT_EQ(fragment->color, expected) << "at height " << at.y;
    EXPECT_EQ(fragment->gameObject().GetComponent<engine::MeshRenderer>()->material.color, expected);
  }
}

TEST_F(FractureTest, FragmentsSettleOnTheGroundAndAreGoneAfterTheirLifetime) {
  engine::GameObject& house = House(engine, "House", {0, 0, 0});
  engine::FractureOptions options;
  // With a lifetime of 4 s and a fade of 1 s, shrinking starts 3 s after the burst. The waits
  // below are chosen around that moment.
  options.lifetime = 4;
  options.fadeTime = 1;
  std::vector<Fragment*> fragments = engine::Fracture::Burst(house, options);
  size_t count = fragments.size();
  float highest = 0;
  for (int frame = 0; frame < 60; ++frame) {
    engine.RunFrames(1);
    // Centres start below the roof's top at y = 4, so a highest value above 4 can only come from
    // upward flight.
    for (Fragment* f : fragments) highest = std::max(highest, f->transform().position().y);
  }
  EXPECT_GT(highest, 4.0f) << "flung upward";
  engine.RunSeconds(1.7);  // 2.7 s after the burst: landed, not yet fading
  std::vector<Vector3> landed;
  for (Fragment* f : fragments) landed.push_back(f->transform().position());
  // Brings the clock to 2.9 s, just short of the fade. Positions can therefore be compared for
  // rest, and the scale must still equal the full size.
  engine.RunSeconds(0.2);
  ASSERT_EQ(LiveFragments(engine).size(), count);
  for (size_t i = 0; i < fragments.size(); ++i) {
    Fragment* f = fragments[i];
    Vector3 at = f->transform().position();
    EXPECT_LT(glm::distance(at, landed[i]), 0.02f) << "at rest";
    // A fragment lying on its flattest side has its centre half its smallest size above the floor;
    // no resting pose puts it lower.
    float lowestHalf = std::min({f->size.x, f->size.y, f->size.z}) / 2;
    EXPECT_GE(at.y, lowestHalf - 0.05f) << "not sunk into the floor";
    EXPECT_LE(at.y, 2.5f) << "on the floor or on another fragment, not in the air";
    EXPECT_EQ(f->transform().localScale(), f->size);
  }
  engine.RunSeconds(0.6);  // 3.5 s: half way through the fade
  for (Fragment* f : LiveFragments(engine))
    EXPECT_NEAR(f->transform().localScale().x / f->size.x, 0.5f, 0.05f);
  // Now 4.1 s, past the lifetime. The pointers in `fragments` must not be followed from here on.
  engine.RunSeconds(0.6);
  EXPECT_TRUE(LiveFragments(engine).empty());
  EXPECT_EQ(engine::FractureWorld::Current().flyingCount(), 0u);
  // The ground is checked one frame later than the flying count, which allows for it being given
  // back on the frame after the last fragment goes.
  engine.RunFrames(1);
  EXPECT_EQ(engine::FractureWorld::Current().groundCount(), 0u) << "the borrowed ground is given back";
}

// One burst in an engine of its own, watched or not: whether every fragment is
// still where it was cut half way through its fade, and the frames until the last one is gone.
struct BurstOutcome {
  bool stayedWhereCut = true;
  // Scale over full size along x, 1.5 s after the burst.
  float fadeHalfWay = 0;
  // Counted from the 1.5 s mark, not from the burst.
  int framesToGo = 0;
};
BurstOutcome BurstAndWait(bool watched) {
  engine::Engine engine;
  // Declared after the engine, so the scope ends before the engine it refers to is destroyed.
  engine::Engine::CurrentScope current(engine);
  // Set before the burst, so the whole life of the fragments is spent in one mode.
  engine.SetWatched(watched);
  physics_test::Floor(engine);
  engine::FractureOptions options;
  options.lifetime = 2;
  // The fade runs from 1 s to 2 s, which makes the 1.5 s wait below its midpoint, with an expected
  // scale of 0.5.
  options.fadeTime = 1;
  std::vector<Fragment*> fragments = engine::Fracture::Burst(House(engine, "House", {0, 0, 0}), options);
  std::vector<Vector3> cut;
  for (Fragment* f : fragments) cut.push_back(f->transform().position());
  engine.RunSeconds(1.5);
  BurstOutcome outcome;
  // Positions are compared exactly, so the slightest movement counts as having left the cut.
  for (size_t i = 0; i < fragments.size(); ++i)
    outcome.stayedWhereCut = outcome.stayedWhereCut && fragments[i]->transform().position() == cut[i];
  outcome.fadeHalfWay = fragments[0]->transform().localScale().x / fragments[0]->size.x;
  // The cap of 600 frames keeps the loop from running forever if a fragment never goes.
  while (!LiveFragments(engine).empty() && outcome.framesToGo < 600) {
    engine.RunFrames(1);
    ++outcome.framesToGo;
  }
  return outcome;
}

// A run nobody watches does not simulate fragments: they stay where they were cut, yet shrink and go
// on the same frame as flying ones, so that the scene the game works with changes on the same steps.
TEST(FractureUnwatchedTest, FragmentsStayWhereCutAndGoOnTheSameFrame) {
  const BurstOutcome flying = BurstAndWait(true);
  const BurstOutcome still = BurstAndWait(false);
  EXPECT_FALSE(flying.stayedWhereCut);
  EXPECT_TRUE(still.stayedWhereCut);
  EXPECT_NEAR(still.fadeHalfWay, 0.5f, 0.05f);
  // Exact equality, not nearness: both runs must shrink by the very same steps.
  EXPECT_EQ(still.fadeHalfWay, flying.fadeHalfWay);
  EXPECT_EQ(still.framesToGo, flying.framesToGo);
  // Reaching 600 would mean the wait was cut off. One check serves both runs, as their counts were
  // just found equal.
  EXPECT_LT(flying.framesToGo, 600);
}

TEST_F(FractureTest, SeveralHousesBurstAtOnceAndNoFragmentFallsThroughTheGround) {
  std::vector<engine::GameObject*> houses;
  // Centres 6 apart with houses 4 wide leave gaps of 2, so no house overlaps its neighbour when
  // cut.
  for (int i = 0; i < 4; ++i) houses.push_back(&House(engine, "House" + std::to_string(i), {i * 6.0f, 0, 0}));
  engine::FractureBurst& effect =
      engine.scene().CreateGameObject("Exploder").AddComponent<engine::FractureBurst>();
  size_t total = 0;
  // The component sits on an object of its own and is handed each body; without an argument, as in
  // the next test, `Burst` takes the object it sits on.
  for (engine::GameObject* house : houses) total += effect.Burst(*house).size();
  EXPECT_EQ(LiveFragments(engine).size(), total);
  engine.RunSeconds(2.5);
  for (Fragment* f : LiveFragments(engine)) EXPECT_GT(f->transform().position().y, 0.0f);
}

TEST_F(FractureTest, HidingByRenderersKeepsTheBodyAndItsColliders) {
  engine::GameObject& house = House(engine, "House", {0, 0, 0});
  engine::FractureBurst& effect = house.AddComponent<engine::FractureBurst>();
  effect.options.hideByDeactivating = false;
  effect.options.fragmentCount = 8;
  std::vector<Fragment*> fragments = effect.Burst();
  EXPECT_EQ(fragments.size(), 8u);
  EXPECT_TRUE(house.activeSelf());
  for (auto* renderer : house.GetComponentsInChildren<engine::MeshRenderer>())
    EXPECT_FALSE(renderer->enabled());
  // The ray must stop at the house's collider, which this way of hiding leaves in place.
  auto hit = engine::Physics::Raycast({0, 10, 0}, {0, -1, 0});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->gameObject().name, "House");
}

TEST_F(FractureTest, ABodyWithoutRenderersIsCutFromItsColliders) {
  auto& crate = physics_test::Box(engine, "Crate", {0, 1, 0}, {2, 2, 2});
  engine::FractureOptions options;
  options.fragmentCount = 8;
  std::vector<Fragment*> fragments = engine::Fracture::Burst(crate.gameObject(), options);
  ASSERT_EQ(fragments.size(), 8u);
  // Eight equal parts of a cube 2 wide would each be 1 wide; 0.92 expects every fragment to be a
  // little smaller than its share.
  for (Fragment* f : fragments) EXPECT_NEAR(f->size.x, 0.92f, 0.05f);
}

TEST_F(FractureTest, ADestroyedFragmentLeavesTheSimulation) {
  std::vector<Fragment*> fragments = engine::Fracture::Burst(House(engine, "House", {0, 0, 0}));
  size_t count = fragments.size();
  engine.scene().Destroy(fragments[0]->gameObject());
  fragments[1]->gameObject().SetActive(false);
  // `Destroy` takes effect only at the end of a frame, so frames must run before the count. Both
  // the destroyed and the deactivated fragment must then be missing from it.
  engine.RunFrames(2);
  EXPECT_EQ(engine::FractureWorld::Current().flyingCount(), count - 2);
}

}  // namespace
