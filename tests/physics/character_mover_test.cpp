// The character mover: steps, walls, sliding, slopes, ceilings, ground and no tunnelling.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_test_world.h"

namespace {

using engine::CollisionFlags;
using engine::HasFlag;
using engine::Vector3;

// Resting places below are worked out as the wall's face, less the capsule's radius of 0.5, less
// this skin.
constexpr float kSkin = 0.08f;  // the mover's default skin width

// Walks its mover from Update at a fixed velocity, falling at 5 units per second.
class Walker : public engine::Component {
 public:
  // In units per second. Its y part is added to the constant fall below.
  Vector3 velocity{0};
  // A steady speed, not an acceleration. Tests that call Move themselves set it to 0, so that
  // Update adds no motion of its own.
  float fallSpeed = 5;
  // Overwritten in every Update, so after a run it tells only what the last frame touched.
  CollisionFlags lastFlags = CollisionFlags::None;
  void Update() override {
    float dt = engine::Time::deltaTime();
    // Move takes a distance and not a velocity, hence the factor dt on each part. At 3 units per
    // second and 1/60 s that is 0.05 a frame.
    lastFlags = gameObject().GetComponent<engine::CharacterMover>()->Move(
        Vector3(velocity.x * dt, velocity.y * dt - fallSpeed * dt, velocity.z * dt));
  }
};

class MoverTest : public ::testing::Test {
 protected:
  void SetUp() override { physics_test::Floor(engine); }
  // Sets `mover`, so it must come before Feet() or any direct use of the mover. The feet start one
  // skin above the floor, which is where a mover comes to rest.
  Walker& Walk(const Vector3& velocity, const Vector3& feet = {0, kSkin, 0}) {
    mover = &physics_test::Mover(engine, "Player", feet);
    // The walker goes on the mover's own object because its Update looks for the mover there.
    Walker& walker = mover->gameObject().AddComponent<Walker>();
    walker.velocity = velocity;
    return walker;
  }
  Vector3 Feet() const { return mover->transform().position(); }

  engine::Engine engine;
  engine::CharacterMover* mover = nullptr;
};

struct StepCase {
  const char* name;
  float height;
  bool climbs;
};

class StepTest : public MoverTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(StepTest, ClimbsLedgesUpToItsStepOffset) {
  const StepCase& c = GetParam();
  // 20 wide around x = 12, so it runs from 2 to 22 and the mover cannot walk off its far end. Half
  // the height as centre puts its bottom on the floor.
  physics_test::Box(engine, "Step", {12, c.height / 2, 0}, {20, c.height, 10});  // front face at x = 2
  Walk({3, 0, 0});
  engine.RunSeconds(2.5);
  if (c.climbs) {
    EXPECT_NEAR(Feet().y, c.height + kSkin, 0.02f);
    // 3 units per second for 2.5 s is 7.5, the same as on flat ground.
    EXPECT_NEAR(Feet().x, 7.5f, 0.1f) << "climbing costs no distance";
  } else {
    EXPECT_NEAR(Feet().y, kSkin, 0.02f);
    // Stopped at the face; the capsule's round bottom may reach a little over a low ledge.
    EXPECT_LE(Feet().x, 2 - 0.5f - kSkin + 0.1f);
    // The face at 2 less radius and skin is 1.42, so x may end between 1.40 and 1.52.
    EXPECT_GE(Feet().x, 2 - 0.5f - kSkin - 0.02f);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, StepTest,
                         ::testing::Values(StepCase{"low", 0.1f, true},
                                           StepCase{"justBelowOffset", 0.28f, true},
                                           StepCase{"aboveOffsetAndSkin", 0.45f, false},
                                           StepCase{"wall", 3.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, IsStoppedByAWallAndKeepsItsSkinAway) {
  physics_test::Box(engine, "Wall", {3, 1, 0}, {0.2f, 2, 10});
  Walker& walker = Walk({3, 0, 0});
  engine.RunSeconds(3);
  // The wall is 0.2 thick around x = 3, so its face is at 2.9 and the mover stops at 2.32.
  // Unhindered it would have gone 9 units.
  EXPECT_NEAR(Feet().x, 2.9f - 0.5f - kSkin, 0.02f);
  EXPECT_NEAR(Feet().z, 0, 1e-3f);
  EXPECT_TRUE(HasFlag(walker.lastFlags, CollisionFlags::Sides));
  EXPECT_TRUE(mover->isGrounded());
}

TEST_F(MoverTest, SlidesAlongAWallItMeetsAtAnAngle) {
  physics_test::Box(engine, "Wall", {0, 1, 2}, {40, 2, 0.2f});
  const float speed = 3;
  // Dividing by the square root of 2 makes the length of the diagonal 3, about 2.12 along each
  // axis. In 2 s the mover slides about 4.24 in x while z stops at 1.32.
  Walk(Vector3(1, 0, 1) * (speed / std::sqrt(2.0f)));
  engine.RunSeconds(2);
  EXPECT_NEAR(Feet().z, 1.9f - 0.5f - kSkin, 0.02f);
  // The part of the motion along the wall is kept.
  EXPECT_NEAR(Feet().x, speed / std::sqrt(2.0f) * 2, 0.1f);
}

TEST_F(MoverTest, FollowsTheCreaseIntoACorner) {
  physics_test::Box(engine, "WallZ", {0, 1, 2}, {40, 2, 0.2f});
  physics_test::Box(engine, "WallX", {3, 1, 0}, {0.2f, 2, 40});
  // Each wall alone would let the mover slide on along it. With both, sliding off one leads into
  // the other, and it must come to rest against the two at once, near (2.32, 1.32).
  Walk(Vector3(1, 0, 1) * 3.0f);
  engine.RunSeconds(3);
  EXPECT_NEAR(Feet().x, 2.9f - 0.5f - kSkin, 0.03f);
  EXPECT_NEAR(Feet().z, 1.9f - 0.5f - kSkin, 0.03f);
}

struct TunnelCase {
  const char* name;
  float speed;
  float frameSeconds;
  int frames;
  float wallThickness;
};

class TunnelTest : public MoverTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, NeverPassesThroughAThinWall) {
  const TunnelCase& c = GetParam();
  // The near face stays at x = 1.5 whatever the thickness, so the checks below fit every case. For
  // 0.01 the centre is at 1.505.
  physics_test::Box(engine, "Wall", {1.5f + c.wallThickness / 2, 1, 0}, {c.wallThickness, 2, 10});
  Walk({c.speed, 0, 0});
  for (int i = 0; i < c.frames; ++i) {
    // Frames of a chosen length make single moves longer than the wall is thick. At 300 units per
    // second even a hundredth of a second covers 3 units.
    engine.Frame(c.frameSeconds);
    // Checked after each frame, so the message names the frame that went wrong. Here only the
    // radius counts: the capsule may use up its skin for a moment but not enter the wall. The
    // check after the loop asks for the skin too.
    ASSERT_LT(Feet().x, 1.5f - 0.5f + 1e-3f) << "frame " << i;
  }
  EXPECT_NEAR(Feet().x, 1.5f - 0.5f - kSkin, 0.02f) << "reached the wall";
}

INSTANTIATE_TEST_SUITE_P(Speeds, TunnelTest,
                         ::testing::Values(TunnelCase{"longFirstFrame", 10, 1.0f / 3, 1, 0.1f},
                                           TunnelCase{"frameLongerThanTheMaximumStep", 10, 1.0f, 3, 0.1f},
                                           TunnelCase{"sixtyFps", 10, 1.0f / 60, 60, 0.1f},
                                           TunnelCase{"paperWall", 10, 1.0f / 3, 2, 0.01f},
                                           TunnelCase{"farTooFast", 300, 1.0f / 3, 2, 0.05f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SlopeCase {
  const char* name;
  float degrees;
  bool climbs;
};

class SlopeTest : public MoverTest, public ::testing::WithParamInterface<SlopeCase> {};

TEST_P(SlopeTest, WalksUpSlopesUpToItsSlopeLimit) {
  const SlopeCase& c = GetParam();
  // The ramp is 10 long in x, so its height is 10 times the tangent: about 3.6 at 20 degrees and
  // 14.3 at 55.
  float rise = 10 * std::tan(c.degrees * engine::math::kDeg2Rad);
  auto& ramp = physics_test::Object(engine, "Ramp", {0, 0, 0}).AddComponent<engine::MeshCollider>();
  ramp.vertices = {{1, 0, -5}, {11, rise, -5}, {11, rise, 5}, {1, 0, 5}};
  // This winding turns both faces upward and back towards the mover.
  ramp.triangles = {0, 2, 1, 0, 3, 2};
  // The mesh is filled in after the component was added, so it has to be rebuilt before the world
  // is brought up to date.
  ramp.Rebuild();
  engine::Physics::SyncTransforms();
  Walk({3, 0, 0});
  engine.RunSeconds(2);
  if (c.climbs) {
    // The ramp starts at x = 1. The bounds leave room between the two outcomes, since a blocked
    // capsule may still ride a little way up the foot of the slope.
    EXPECT_GT(Feet().y, 1.0f);
    EXPECT_GT(Feet().x, 3.5f);
  } else {
    EXPECT_LT(Feet().y, 0.35f);
    EXPECT_LT(Feet().x, 1.5f);
  }
}

INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest,
                         ::testing::Values(SlopeCase{"gentle20", 20, true}, SlopeCase{"steep40", 40, true},
                                           SlopeCase{"tooSteep55", 55, false},
                                           SlopeCase{"cliff70", 70, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoverTest, IsGroundedOnlyWhenTouchingGroundBelow) {
  // Without a fall the walker calls Move with a zero vector each frame, so the ground has to be
  // found without any downward motion.
  Walk({0, 0, 0}).fallSpeed = 0;
  engine.RunFrames(1);
  EXPECT_TRUE(mover->isGrounded()) << "standing still on the floor";
  mover->transform().SetPosition({0, 1, 0});
  engine.RunFrames(1);
  EXPECT_FALSE(mover->isGrounded()) << "standing still in the air";
  // Compared for equality, so no side or ceiling flag may come with it. Of the 5 units asked for
  // only about 0.92 are used.
  EXPECT_EQ(mover->Move({0, -5, 0}), CollisionFlags::Below);
  EXPECT_NEAR(Feet().y, kSkin, 0.01f) << "lands on the floor";
}

TEST_F(MoverTest, RisingIsStoppedByACeiling) {
  physics_test::Box(engine, "Ceiling", {0, 3, 0}, {10, 1, 10});  // underside at 2.5
  Walk({0, 0, 0}).fallSpeed = 0;
  CollisionFlags flags = mover->Move({0, 2, 0});
  EXPECT_TRUE(HasFlag(flags, CollisionFlags::Above));
  // The capsule is 2 tall, so its feet stop 2 units and a skin below the underside, at 0.42. Free,
  // they would have reached 2.08.
  EXPECT_NEAR(Feet().y, 2.5f - 2 - kSkin, 0.02f);
}

TEST_F(MoverTest, ClimbsFreelyAlongAWallItLeansOn) {
  physics_test::Box(engine, "Wall", {1, 5, 0}, {1, 10, 10});  // face at x = 0.5
  Walk({0, 0, 0}).fallSpeed = 0;
  // One skin away from the face, at x = -0.08, as if it had already been stopped there.
  mover->transform().SetPosition({0.5f - 0.5f - kSkin, kSkin, 0});
  mover->Move({0.2f, 1, 0});  // pushing into the wall while rising
  // The whole rise of 1 is kept although the sideways part is blocked.
  EXPECT_NEAR(Feet().y, 1 + kSkin, 0.01f);
  EXPECT_LT(Feet().x, 0.5f - 0.5f);
}

TEST_F(MoverTest, IsPushedOutOfAColliderItWasPlacedInto) {
  auto& crate = physics_test::Box(engine, "Crate", {0.8f, 1, 0}, {1, 2, 1});  // overlaps the capsule by 0.2
  Walk({0, 0, 0}).fallSpeed = 0;
  // Even a zero move resolves an overlap. The crate's face is at 0.3, so the centre has to go back
  // to -0.2 or beyond.
  mover->Move({0, 0, 0});
  EXPECT_LE(Feet().x, 0.3f - 0.5f + 1e-3f);
  // And it is not stuck: it walks away freely.
  mover->Move({-1, 0, 0});
  EXPECT_LE(Feet().x, -1.2f + 1e-3f);
  (void)crate;
}

TEST_F(MoverTest, PassesThroughTriggersAndIsBlockedByOtherMovers) {
  physics_test::Box(engine, "TriggerWall", {2, 1, 0}, {0.2f, 2, 10}, true);
  physics_test::Mover(engine, "Other", {5, kSkin, 0});
  Walk({3, 0, 0});
  engine.RunSeconds(2);
  // The trigger at x = 2 lies in the way and must not stop it. Two radii make 1 unit between the
  // centres, plus one skin: it halts at 3.92 out of a possible 6.
  EXPECT_NEAR(Feet().x, 5 - 1 - kSkin, 0.02f);
}

TEST_F(MoverTest, DoesNothingWhileOutOfTheWorld) {
  Walk({0, 0, 0}).fallSpeed = 0;
  // A disabled mover reports no contact and stays where it is. Once enabled again, the same call
  // covers the full 5 units.
  mover->SetEnabled(false);
  EXPECT_EQ(mover->Move({5, 0, 0}), CollisionFlags::None);
  EXPECT_NEAR(Feet().x, 0, 1e-6f);
  mover->SetEnabled(true);
  mover->Move({5, 0, 0});
  EXPECT_NEAR(Feet().x, 5, 1e-4f);
}

}  // namespace
