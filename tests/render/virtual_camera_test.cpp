/*
 * Checks how a CameraBrain picks one virtual camera by priority and drives the real camera from
 * it, blending when the choice changes. The fixture puts the Camera and the brain on one object,
 * and tests add shots to the scene, change their priority or active state, and run frames so that
 * the brain can respond. Results are read from the real camera's position and field of view, or
 * from the brain's active shot.
 */
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/render/camera_brain.h"
#include "platform/render/virtual_camera.h"

namespace engine {
namespace {

class VirtualCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject& object = engine.scene().CreateGameObject("Main Camera");
    object.tag = "MainCamera";
    camera = &object.AddComponent<Camera>();
    brain = &object.AddComponent<CameraBrain>();
    // Blend timing below depends on this value: half a second is 30 frames at 60 frames per
    // second.
    brain->defaultBlend = 0.5f;
  }
  VirtualCamera& Shot(const char* name, Vector3 position, int priority) {
    GameObject& object = engine.scene().CreateGameObject(name);
    object.transform().SetPosition(position);
    VirtualCamera& shot = object.AddComponent<VirtualCamera>();
    shot.priority = priority;
    return shot;
  }
  Vector3 cameraPosition() const { return camera->transform().position(); }

  Engine engine;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, FirstShotIsTakenAtOnce) {
  Shot("Overview", {0, 20, -20}, 10);
  engine.RunFrames(1);
  EXPECT_NEAR(math::Distance(cameraPosition(), {0, 20, -20}), 0, 1e-4);
  EXPECT_FALSE(brain->isBlending());
}

TEST_F(VirtualCameraTest, HigherPriorityTakesOverWithABlend) {
  Shot("Overview", {0, 20, -20}, 10);
  engine.RunFrames(1);
  VirtualCamera& area = Shot("Area", {10, 20, -20}, 5);
  engine.RunFrames(1);
  EXPECT_NEAR(cameraPosition().x, 0, 1e-4) << "a lower priority does not take the view";
  area.priority = 100;
  engine.RunFrames(15);  // a quarter second into a half-second blend
  // The exact blend curve is left open. Halfway through, x only has to be clearly away from both
  // ends, 0 and 10.
  EXPECT_GT(cameraPosition().x, 0.5f);
  EXPECT_LT(cameraPosition().x, 9.5f);
  // Together with the earlier 15 this makes 45 frames, past the 30 that the blend takes.
  engine.RunFrames(30);
  EXPECT_NEAR(cameraPosition().x, 10, 1e-4);
  EXPECT_EQ(brain->activeVirtualCamera(), &area);
}

TEST_F(VirtualCameraTest, DeactivatingTheLiveShotHandsBackToTheNextOne) {
  Shot("Overview", {0, 20, -20}, 10);
  VirtualCamera& area = Shot("Area", {10, 20, -20}, 100);
  engine.RunFrames(1);
  area.gameObject().SetActive(false);
  // One second is twice the blend time, so the view has settled on the remaining shot.
  engine.RunFrames(60);
  EXPECT_NEAR(cameraPosition().x, 0, 1e-4);
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheMostRecentlyActivated) {
  VirtualCamera& first = Shot("First", {1, 0, 0}, 10);
  engine.RunFrames(1);
  first.gameObject().SetActive(false);
  Shot("Second", {2, 0, 0}, 10);
  // First was created before Second but is switched on after it, so creation order and activation
  // order give different answers.
  first.gameObject().SetActive(true);
  engine.RunFrames(60);
  EXPECT_EQ(brain->activeVirtualCamera(), &first);
}

TEST_F(VirtualCameraTest, FollowKeepsTheOffsetAndLooksAtTheTarget) {
  GameObject& player = engine.scene().CreateGameObject("Player");
  VirtualCamera& follow = Shot("Follow", {0, 0, 0}, 10);
  follow.follow.Reset(&player.transform());
  follow.lookAt.Reset(&player.transform());
  follow.followOffset = {0, 8, -6};
  // The target is placed before the first frame, so the first shot is taken at its final place:
  // {3, 0, 4} + {0, 8, -6} = {3, 8, -2}.
  player.transform().SetPosition({3, 0, 4});
  engine.RunFrames(1);
  EXPECT_NEAR(math::Distance(cameraPosition(), {3, 8, -2}), 0, 1e-4);
  Vector3 screen = camera->WorldToScreenPoint(player.transform().position());
  // A target that is looked at straight on projects to the middle of the screen, here within half
  // a pixel.
  EXPECT_NEAR(screen.x, camera->pixelWidth() / 2.0f, 0.5);
  EXPECT_NEAR(screen.y, camera->pixelHeight() / 2.0f, 0.5);
}

TEST_F(VirtualCameraTest, ShotFieldOfViewAppliesAndZeroKeepsTheCamerasOwn) {
  camera->fieldOfView = 75;
  Shot("Plain", {0, 0, 0}, 10);
  engine.RunFrames(1);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
  VirtualCamera& close = Shot("Close", {0, 0, 0}, 20);
  close.fieldOfView = 40;
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 40);
  // The close shot has overwritten the camera's value with 40, so the original 75 must have been
  // remembered to come back.
  close.gameObject().SetActive(false);
  engine.RunFrames(60);
  EXPECT_FLOAT_EQ(camera->fieldOfView, 75);
}

}  // namespace
}  // namespace engine
