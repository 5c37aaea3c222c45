// The player's movement: falling without ground, walking, climbing walls and stepping over their top.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/log/log.h"
#include "village/fall_recovery.h"
#include "village/player_fixture.h"

namespace {

using engine::KeyCode;
using engine::Vector3;

// Each test gets a new object, and with it a new engine and player.
class PlayerMovementTest : public ::testing::Test, public PlayerFixture {};

// The three frame lengths differ sixfold, so a drop scaled by the frame time would miss the
// expected one unit in at least two of them.
TEST_F(PlayerMovementTest, WithoutInputAndGroundTheCharacterDropsOneUnitPerFrame) {
  player->transform().SetPosition({0, 50, 0});
  engine.RunFrames(1);
  const float start = Position().y;
  for (float step : {1.0f / 60, 1.0f / 20, 1.0f / 120}) {
    const float before = Position().y;
    engine.Frame(step);
    EXPECT_NEAR(before - Position().y, 1, 1e-4f) << "a drop of one unit whatever the frame time " << step;
  }
  EXPECT_NEAR(Position().x, 0, 1e-6f);
  EXPECT_NEAR(Position().z, 0, 1e-6f);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_GT(start, Position().y);
}

TEST_F(PlayerMovementTest, WalkingOffTheLandPutsThePlayerBackWhereItLastStood) {
  Ground();  // its far edge is at z = 30
  auto& recovery = player->gameObject().AddComponent<FallRecovery>();
  recovery.player.Reset(player);
  player->transform().SetPosition({0, 0.1f, 26});
  engine.RunFrames(3);
  engine::LogCapture log;
  Hold(KeyCode::UpArrow);
  float lowest = Position().y;
  for (int frame = 0; frame < 300 && !log.Contains("fell off the land"); ++frame) {
    engine.RunFrames(1);
    lowest = std::min(lowest, Position().y);
  }
  Let(KeyCode::UpArrow);
  ASSERT_TRUE(log.Contains("fell off the land"))
      << engine::math::ToString(Position()) << " lowest " << lowest;
  EXPECT_LT(lowest, recovery.killHeight + 1) << "it fell first";
  EXPECT_NEAR(Position().y, 0, 0.2f) << "back on the ground";
  EXPECT_GT(Position().z, 26);
  EXPECT_LE(Position().z, 30.5f) << "at the last spot over the land";
  engine.RunSeconds(1);
  EXPECT_NEAR(Position().y, 0, 0.2f) << "and it stays there";
}

// The movie flag turns Up into -z and Left into +x. One second at speed 3 gives the expected 3
// units.
TEST_F(PlayerMovementTest, WalksInWorldAxesAndTheMovieFlagReversesTheStick) {
  Ground();
  struct Case {
    KeyCode key;
    bool movie;
    Vector3 direction;
  };
  for (const Case& c :
       {Case{KeyCode::UpArrow, false, {0, 0, 1}}, Case{KeyCode::UpArrow, true, {0, 0, -1}},
        Case{KeyCode::RightArrow, false, {1, 0, 0}}, Case{KeyCode::LeftArrow, true, {1, 0, 0}}}) {
    // The cases share one player, so each starts again from the middle. The three frames let it
    // settle before `start` is taken, which keeps the landing out of the measured motion.
    player->transform().SetPosition({0, 0.1f, 0});
    player->isMovie = c.movie;
    engine.RunFrames(3);
    const Vector3 start = Position();
    Hold(c.key);
    engine.RunSeconds(1);
    Let(c.key);
    engine.RunFrames(1);
    const Vector3 moved = Position() - start;
    // The dot product measures travel along the expected direction, so walking the opposite way
    // gives about -3 and fails.
    EXPECT_NEAR(glm::dot(moved, c.direction), 3, 0.1f) << static_cast<int>(c.key) << " movie " << c.movie;
    EXPECT_NEAR(moved.y, 0, 0.05f);
    EXPECT_LT(
        engine::math::Angle(driver->modelTransform->rotation(), engine::math::LookRotation(c.direction)), 1)
        << "the model faces the motion";
  }
}

// The walls are 0.5 thick and centred 0.6 + 0.25 away, which puts the near face 0.6 from the
// player. Half a second at speed 3 makes 1.5 units of climb or descent.
TEST_F(PlayerMovementTest, WallIsClimbedForwardDescendedBackwardAndOnlyPressedSideways) {
  struct Case {
    const char* name;
    Vector3 wallCentre;
    KeyCode key;
    float startHeight;
    float climbed;  // vertical change after half a second
  };
  // The descent starts at 3.5 and the first frame takes it to about 2.5. Going down 1.5 then ends
  // near 1, still clear of the ground.
  const Case cases[] = {{"ahead", {0, 3, 0.6f + 0.25f}, KeyCode::UpArrow, 0.1f, 1.5f},
                        {"behind", {0, 3, -0.6f - 0.25f}, KeyCode::DownArrow, 3.5f, -1.5f},
                        {"beside", {0.6f + 0.25f, 3, 0}, KeyCode::RightArrow, 0.1f, 0}};
  for (const Case& c : cases) {
    // A separate scene for each case keeps climbing flags from carrying over, and its destructor
    // releases the key held below.
    PlayerFixture scene;
    scene.Ground();
    // The thin side has to face the player: along x for the wall beside it, along z for the other
    // two.
    scene.Box("Wall", c.wallCentre, c.wallCentre.x != 0 ? Vector3(0.5f, 6, 6) : Vector3(6, 6, 0.5f),
              kWallLayer);
    scene.player->transform().SetPosition({0, c.startHeight, 0});
    scene.engine.RunFrames(1);  // without input or ground below, this frame drops one unit
    const Vector3 start = scene.Position();
    scene.Hold(c.key);
    scene.engine.RunSeconds(0.5);
    const Vector3 moved = scene.Position() - start;
    EXPECT_NEAR(moved.y, c.climbed, 0.06f) << c.name;
    EXPECT_TRUE(scene.player->climeFlag) << c.name;
    EXPECT_TRUE(scene.player->foward) << c.name;
    if (c.key == KeyCode::RightArrow) {
      EXPECT_LE(scene.Position().x + scene.mover->radius, 0.6f + 1e-3f) << "pressed against the wall";
    }
  }
}

TEST_F(PlayerMovementTest, AtTheTopOfAWallTheCharacterStepsOverTheEdgeAndStandsUp) {
  Ground();
  Box("Wall", {0, 1, 0.6f + 2}, {6, 2, 4}, kWallLayer);  // a block 2 high whose face is at z = 0.6
  // Only boxes on the ground layer count as ground, so the wall gets a thin slab whose top is
  // level with its own at y = 2.
  Box("WallTop", {0, 1.99f, 0.6f + 2}, {6, 0.02f, 4}, kGroundLayer);
  player->transform().SetPosition({0, 0.1f, 0});
  engine.RunFrames(1);
  Hold(KeyCode::UpArrow);
  bool stepped = false;
  for (int frame = 0; frame < 120 && !stepped; ++frame) {
    const Vector3 before = Position();
    const bool climbing = player->climeFlag;
    engine.RunFrames(1);
    // The step over the edge is the one frame in which climeFlag goes from true to false, so the
    // position before and after that frame gives its size.
    if (climbing && !player->climeFlag) {
      stepped = true;
      // k is 0.5, so the rise must exceed 0.05 + 0.1 = 0.15 and the forward move 0.1. An ordinary
      // climbing frame rises only 3 / 60 = 0.05.
      const float k = 1.0f / 60 * 3 * 10;
      EXPECT_GT(Position().y - before.y, 0.05f + 0.2f * k) << "the step goes up";
      EXPECT_GT(Position().z - before.z, 0.2f * k) << "and forward";
    }
  }
  ASSERT_TRUE(stepped);
  engine.RunSeconds(0.5);
  EXPECT_NEAR(Position().y, 2, 0.15f) << "standing on the wall's top";
  EXPECT_GT(Position().z, 0.8f);
  EXPECT_FALSE(player->foward) << "the first grounded frame straightens the model";
  Let(KeyCode::UpArrow);
  engine.RunFrames(2);
  EXPECT_TRUE(animator->IsInState("Idle"));
}

}  // namespace
