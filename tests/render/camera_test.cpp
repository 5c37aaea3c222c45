/*
 * Checks the camera's mapping between world and screen on a portrait screen of 1080 by 1920. Most
 * tests share a tagged camera that looks down at the origin from above, and they project points,
 * convert them back or cast rays through them. The others cover how the main camera is chosen and
 * where the aspect ratio comes from.
 */
#include <gtest/gtest.h>

#include "platform/loop/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/screen.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The resolution is static and one test changes it, so it is set again before every test.
    Screen::SetResolution(1080, 1920);
    GameObject& object = engine.scene().CreateGameObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().SetPosition({0, 10, -10});
    object.transform().SetEulerAngles({45, 0, 0});
    camera = &object.AddComponent<Camera>();
  }
  Engine engine;
  Camera* camera = nullptr;
};

TEST_F(CameraTest, PointOnTheViewAxisIsAtTheScreenCentre) {
  Vector3 onAxis = camera->transform().position() + camera->transform().forward() * 7.0f;
  Vector3 screen = camera->WorldToScreenPoint(onAxis);
  EXPECT_NEAR(screen.x, 540, 1e-2);
  EXPECT_NEAR(screen.y, 960, 1e-2);
  // The z of a screen point is its distance along the view axis, which ScreenToWorldPoint needs to
  // find the way back.
  EXPECT_NEAR(screen.z, 7, 1e-4);
}

// The points differ in depth as well as in position, so an inverse that ignored z would fail.
TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
  const Vector3 points[] = {{0, 0, 0}, {3, 0, 2}, {-4, 1, 6}, {2, 5, -3}};
  for (const Vector3& world : points) {
    Vector3 screen = camera->WorldToScreenPoint(world);
    Vector3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(back.x, world.x, 1e-3) << math::ToString(world);
    EXPECT_NEAR(back.y, world.y, 1e-3) << math::ToString(world);
    EXPECT_NEAR(back.z, world.z, 1e-3) << math::ToString(world);
  }
}

TEST_F(CameraTest, RightAndUpOfTheWorldLandRightAndUpOnScreen) {
  Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, centre.x);
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, centre.y);
}

TEST_F(CameraTest, FieldOfViewIsVerticalAndSetsTheTopEdge) {
  camera->transform().SetPosition({0, 0, 0});
  // This is the identity rotation, with w first. The camera then looks along +z and the expected
  // positions can be worked out by hand.
  camera->transform().SetRotation(Quaternion(1, 0, 0, 0));
  camera->fieldOfView = 90;
  // At distance 1 the top edge of a 90° view is 1 unit up.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 1, 1}).y, 1920, 1e-2);
  // Half the width at distance 1 is the aspect ratio, 1080 / 1920 = 0.5625, so this point lands on
  // the right edge.
  EXPECT_NEAR(camera->WorldToScreenPoint({0.5625f, 0, 1}).x, 1080, 1e-2);
}

TEST_F(CameraTest, RayThroughAScreenPointPassesThroughTheWorldPointThere) {
  Vector3 world{2, 0, 3};
  Vector3 screen = camera->WorldToScreenPoint(world);
  Ray ray = camera->ScreenPointToRay(screen);
  Vector3 toPoint = world - ray.origin;
  // Since the direction has length 1, the dot product is the distance along the ray to the point
  // nearest the world point.
  float along = glm::dot(toPoint, ray.direction);
  EXPECT_NEAR(math::Distance(ray.GetPoint(along), world), 0, 1e-3);
  EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
  GameObject& other = engine.scene().CreateGameObject("Other");
  // This camera is enabled but has no tag, so it must not step in when the tagged one is switched
  // off.
  other.AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::main(), nullptr);
  camera->SetEnabled(true);
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, AspectFollowsTheScreenUnlessSet) {
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 1920.0f);
  Screen::SetResolution(1080, 2400);
  // 1080 / 2400 = 0.45, read from the screen at the time of the call.
  EXPECT_FLOAT_EQ(camera->aspect(), 0.45f);
  camera->SetAspect(1);
  EXPECT_FLOAT_EQ(camera->aspect(), 1);
}

}  // namespace
}  // namespace engine
