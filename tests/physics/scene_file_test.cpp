// Physics components authored in scene files, and the loader's messages for values that do not fit.
#include <gtest/gtest.h>

#include "physics_test_world.h"
#include "platform/physics/fracture_burst.h"
#include "platform/physics/fragment.h"
#include "platform/scene/scene_loader.h"

namespace {

using engine::Vector3;

const std::string kCorner = std::string(VILLAGE_FIXTURES_DIR) + "/physics/village_corner.json";

// T appears in the return type alone, so callers must name it, as in
// On<engine::BoxCollider>(engine, "HouseTrigger"). The object's name goes into the failure message
// because many lookups share this one check.
template <class T>
T& On(engine::Engine& engine, const char* object) {
  T* component = engine.scene().Find(object)->GetComponent<T>();
  EXPECT_NE(component, nullptr) << object;
  return *component;
}

// One fixture scene feeds the whole test, in stages that depend on order: the authored values are
// read first, then rays probe the ground and the log, then the player walks, and the burst comes
// last because it deactivates the house whose wall the walk needs.
TEST(PhysicsSceneFile, AuthoredCollidersMoverAndBurstWork) {
  engine::Engine engine;
  engine::SceneLoader::LoadScene(engine, kCorner);
  auto& mover = On<engine::CharacterMover>(engine, "Player");
  EXPECT_FLOAT_EQ(mover.radius, 0.4f);
  EXPECT_FLOAT_EQ(mover.stepOffset, 0.25f);
  EXPECT_FLOAT_EQ(mover.slopeLimit, 50);
  EXPECT_TRUE(On<engine::BoxCollider>(engine, "HouseTrigger").isTrigger);
  EXPECT_TRUE(On<engine::SphereCollider>(engine, "Ball").moving);
  EXPECT_EQ(On<engine::CapsuleCollider>(engine, "Log").direction, 0);

  // The scaled plane is the ground, 40 × 40, on layer 6.
  auto ground = engine::Physics::Raycast({15, 5, 15}, {0, -1, 0}, 10, engine::LayerMask::Of(6));
  // ASSERT stops the test here, since the next line dereferences the optional and an empty one
  // must not be read.
  ASSERT_TRUE(ground.has_value());
  EXPECT_EQ(ground->collider->gameObject().name, "Ground");
  // The capsule lies along x.
  EXPECT_TRUE(engine::Physics::Raycast({-6.2f, 5, 4}, {0, -1, 0}, 10, ~engine::LayerMask::Of(6)).has_value());

  // The player walks along the house into its trigger and is stopped by the house's wall.
  std::vector<std::string> heard;
  // Records the other object's tag rather than its name, so the expected line also depends on the
  // tag set in the scene file.
  struct Listener : engine::Component {
    std::vector<std::string>* heard;
    void OnTriggerEnter(engine::Collider& other) override {
      heard->push_back("enter " + other.gameObject().tag);
    }
  };
  mover.gameObject().AddComponent<Listener>().heard = &heard;
  // Each pass asks for 1/60 s of motion and then runs a frame. Over 132 passes that is 8.8 units
  // along x, 0.66 towards the wall in z and 2.2 downwards, so the wall and the ground must both
  // hold the mover back while x goes on.
  for (int frame = 0; frame < 132; ++frame) {  // 2.2 s: still alongside the house
    mover.Move(Vector3(4, -1, 0.3f) * (1 / 60.0f));
    engine.RunFrames(1);
  }
  // Comparing the whole vector also catches a second enter, not just a missing one.
  EXPECT_EQ(heard, std::vector<std::string>{"enter HouseTrigger"});
  // The wall's face is at z = -1.5 and the mover's radius is 0.4, so its centre may come no nearer
  // than -1.9. The extra 0.001 allows for rounding.
  EXPECT_LT(mover.transform().position().z, -1.5f - 0.4f + 1e-3f) << "the house's wall";
  EXPECT_GT(mover.transform().position().x, 8.5f) << "slid along it";

  std::vector<engine::Fragment*> fragments = On<engine::FractureBurst>(engine, "Exploder").Burst();
  EXPECT_EQ(fragments.size(), 8u);
  EXPECT_FALSE(engine.scene().Find("House")->activeSelf());
  // The colour is written as bytes over 255: 0xc0 gives about 0.753, 0x40 about 0.251 and 0x20
  // about 0.125.
  EXPECT_EQ(fragments[0]->color, (engine::Color{0xc0 / 255.0f, 0x40 / 255.0f, 0x20 / 255.0f, 1}));
  // The fragments must have removed themselves from the scene by 2.1 s after the burst.
  engine.RunSeconds(2.1);
  EXPECT_TRUE(engine.scene().FindObjectsOfType<engine::Fragment>().empty());
}

struct BadField {
  const char* name;
  const char* component;  // JSON of the one component on object "Thing"
  // Matched as part of the error text, so an entry that ends in ": " pins the field but leaves the
  // reason open.
  const char* message;
};

class PhysicsFieldErrorTest : public ::testing::TestWithParam<BadField> {};

TEST_P(PhysicsFieldErrorTest, NamesTheFileObjectAndField) {
  engine::Engine engine;
  const BadField& c = GetParam();
  // The component's JSON is pasted in as raw text and the tail closes every open bracket. Parsing
  // stays outside the try block, so a malformed entry shows up as a parse error and not as a
  // loader message.
  engine::Json scene = engine::Json::parse(std::string(R"({"roots": [{"name": "Yard", "children": [
      {"name": "Thing", "components": [)") +
                                           c.component + "]}]}]}");
  try {
    engine::SceneLoader::LoadSceneJson(engine, scene, "yard.json");
    // Reached when loading throws nothing. An exception of another type is not caught below and
    // fails the test as well.
    FAIL() << "loaded";
  } catch (const engine::SceneFileError& error) {
    // The file name is just the label passed to LoadSceneJson, and the path runs from the root to
    // the object. The first case therefore needs "yard.json: Yard/Thing: SphereCollider.radius:
    // must be at least 0".
    EXPECT_NE(std::string(error.what()).find(std::string("yard.json: Yard/Thing: ") + c.message),
              std::string::npos)
        << error.what();
  }
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores. The "[1]" in the negativeIndex message is the zero-based place of the -1 in [0, -1,
// 2].
INSTANTIATE_TEST_SUITE_P(
    Fields, PhysicsFieldErrorTest,
    ::testing::Values(BadField{"negativeRadius", R"({"type": "SphereCollider", "radius": -1})",
                               "SphereCollider.radius: must be at least 0"},
                      BadField{"negativeSize", R"({"type": "BoxCollider", "size": [1, -2, 1]})",
                               "BoxCollider.size: must not be negative"},
                      BadField{"shortSize", R"({"type": "BoxCollider", "size": [1, 2]})",
                               "BoxCollider.size: "},
                      BadField{"triggerNotBool", R"({"type": "BoxCollider", "isTrigger": "yes"})",
                               "BoxCollider.isTrigger: "},
                      BadField{"misspelt", R"({"type": "BoxCollider", "sise": [1, 1, 1]})",
                               "BoxCollider: unknown field \"sise\""},
                      BadField{"capsuleAxis", R"({"type": "CapsuleCollider", "direction": 3})",
                               "CapsuleCollider.direction: must be an integer from 0 to 2"},
                      BadField{"unknownMesh", R"({"type": "MeshCollider", "mesh": "teapot"})",
                               "MeshCollider.mesh: must be \"plane\""},
                      BadField{"halfTriangle", R"({"type": "MeshCollider", "triangles": [0, 1]})",
                               "MeshCollider.triangles: must hold three indices per triangle"},
                      BadField{"negativeIndex", R"({"type": "MeshCollider", "triangles": [0, -1, 2]})",
                               "MeshCollider.triangles: [1]: must not be negative"},
                      BadField{"slopeLimit", R"({"type": "CharacterMover", "slopeLimit": 200})",
                               "CharacterMover.slopeLimit: must be from 0 to 180"},
                      BadField{"moverIsNoTrigger", R"({"type": "CharacterMover", "isTrigger": true})",
                               "CharacterMover: unknown field \"isTrigger\""},
                      BadField{"noFragments", R"({"type": "FractureBurst", "options": {"fragmentCount": 0}})",
                               "FractureBurst.options: fragmentCount: must be an integer from 1 to 216"},
                      BadField{"missingTarget", R"({"type": "FractureBurst", "target": "Nowhere"})",
                               "FractureBurst.target: "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
