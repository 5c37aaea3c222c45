// Scene model: lifecycle order, destroy at end of frame, weak references, lookups, Instantiate.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/loop/engine.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"

using namespace engine;

namespace {

// Recorders are created by the scene or the loader and can't be handed a log, so they find it
// through this pointer. It is set only while a SceneTest runs.
std::vector<std::string>* journal = nullptr;

// Writes each lifecycle hook to the journal as "label.hook", so tests can compare whole sequences.
// The label is read when the hook runs: a recorder added in code has already logged Awake as "r"
// by the time a test could rename it.
struct Recorder : Component {
  std::string label = "r";
  Ref<GameObject> partner;
  Ref<Recorder> partnerRecorder;
  int value = 0;
  void Note(const std::string& hook) {
    // The null check lets hooks run with no journal set, such as those that may run when the
    // fixture's engine is destroyed after TearDown.
    if (journal) journal->push_back(label + "." + hook);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

// These names are the keys for scene files, including the two references. A key that isn't listed
// here, like "colour" in the broken scenes below, is an error.
VILLAGE_COMPONENT(Recorder, fields) {
  fields.Field("label", &Recorder::label)
      .Field("partner", &Recorder::partner)
      .Field("partnerRecorder", &Recorder::partnerRecorder)
      .Field("value", &Recorder::value);
}

// Gives each test a fresh engine and an empty log. The log is declared before the engine, so it is
// destroyed after it.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log; }
  // Runs before the members are destroyed, so hooks from the engine's own teardown are not
  // recorded and the global does not keep pointing at a dead vector.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> log;
  Engine engine;
};

// Two frames are needed to show both rules: Start comes ahead of Update in the first, and only
// Update follows in the second.
TEST_F(SceneTest, StartRunsOnceBeforeTheFirstUpdate) {
  auto& object = engine.scene().CreateGameObject("A");
  object.AddComponent<Recorder>();
  engine.RunFrames(2);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.Update"}));
}

// A component on an inactive object gets no hooks at all, not even Awake. The first activation
// brings Awake and OnEnable, and the next frame Start and Update. Switching off and on again logs
// only OnDisable and OnEnable, and the last frame goes straight to Update.
TEST_F(SceneTest, StartWaitsWhileInactiveAndRunsOnceAfterActivation) {
  auto& object = engine.scene().CreateGameObject("A");
  object.SetActive(false);
  object.AddComponent<Recorder>();
  engine.RunFrames(1);
  EXPECT_TRUE(log.empty());
  object.SetActive(true);
  engine.RunFrames(1);
  object.SetActive(false);
  object.SetActive(true);
  engine.RunFrames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update", "r.OnDisable",
                                           "r.OnEnable", "r.Update"}));
}

// Destroys an object from inside another component's Update, then checks that references to the
// object, its component and its child's transform have all turned null.
TEST_F(SceneTest, DestroyTakesEffectAtTheEndOfTheFrameAndRefsReadNull) {
  auto& object = engine.scene().CreateGameObject("A");
  auto& recorder = object.AddComponent<Recorder>();
  auto& child = engine.scene().CreateGameObject("Child", &object.transform());
  Ref<GameObject> objectRef(&object);
  Ref<Recorder> recorderRef(&recorder);
  Ref<Transform> childRef(&child.transform());
  engine.RunFrames(1);

  // A local component that is never registered by name, which is enough as it is added only from
  // code.
  struct Destroyer : Component {
    Ref<GameObject> target;
    bool sawAliveAfterDestroy = false;
    void Update() override {
      // In the second frame the target already reads null. Leaving here avoids dereferencing it
      // and keeps the flag recorded in the first frame.
      if (!target) return;
      gameObject().scene().Destroy(*target);
      // Read right after Destroy in the same Update, when the object must still count as alive
      // because removal waits for the end of the frame.
      sawAliveAfterDestroy = static_cast<bool>(target);
    }
  };
  auto& destroyerObject = engine.scene().CreateGameObject("D");
  auto& destroyer = destroyerObject.AddComponent<Destroyer>();
  destroyer.target = objectRef;
  engine.RunFrames(2);  // the destroyer starts in the first frame and acts in its Update
  EXPECT_TRUE(destroyer.sawAliveAfterDestroy);
  EXPECT_FALSE(objectRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(engine.scene().Find("A"), nullptr);
  // Keeps size() - 2 from wrapping around on a short log. Only the recorder on A writes to the
  // journal, so the last two entries must be its shutdown hooks.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], "r.OnDisable");
  EXPECT_EQ(log.back(), "r.OnDestroy");
}

// Objects and components leave the scene's lists from any place, in any order, through every way of
// destroying them; what remains is exactly what was not destroyed.
TEST_F(SceneTest, DestroyingInAnyOrderKeepsTheObjectAndComponentListsExact) {
  // Thirty roots with one child each give 60 objects, with one recorder on each. The vector alive
  // is the test's own account of what should remain.
  std::vector<GameObject*> roots;
  std::vector<Recorder*> alive;
  for (int i = 0; i < 30; ++i) {
    GameObject& root = engine.scene().CreateGameObject("Root" + std::to_string(i));
    alive.push_back(&root.AddComponent<Recorder>());
    GameObject& child = engine.scene().CreateGameObject("Child", &root.transform());
    alive.push_back(&child.AddComponent<Recorder>());
    roots.push_back(&root);
  }
  // Strikes the recorders of an object and of its direct children from alive. It must run before
  // the object is destroyed, because it reads the game object and parent of recorders that would
  // otherwise be gone.
  auto gone = [&](GameObject& object) {
    std::erase_if(alive, [&](Recorder* r) {
      return &r->gameObject() == &object || r->transform().parent() == &object.transform();
    });
  };
  // Takes roots from the middle and from both ends of the creation order, 0 and 29, and removes
  // them at once. The next loop uses the deferred Destroy instead.
  for (int i : {3, 17, 0, 29, 11}) {
    gone(*roots[i]);
    engine.scene().DestroyImmediate(*roots[i]);
  }
  for (int i : {5, 21, 8}) {
    gone(*roots[i]);
    engine.scene().Destroy(*roots[i]);
  }
  // Destroys a component and leaves its object, so the component list loses one more entry while
  // the object count stays as it was.
  Recorder* lone = roots[12]->GetComponent<Recorder>();
  std::erase(alive, lone);
  engine.scene().Destroy(*lone);
  // Both lists are sorted by address, so their order doesn't matter. A leftover, a missing entry
  // or one listed twice still makes them differ.
  auto expectListed = [&](size_t objects) {
    EXPECT_EQ(engine.scene().objectCount(), objects);
    std::vector<Recorder*> listed;
    for (Component* component : engine.scene().liveComponents())
      if (auto* recorder = dynamic_cast<Recorder*>(component)) listed.push_back(recorder);
    std::sort(listed.begin(), listed.end());
    std::sort(alive.begin(), alive.end());
    EXPECT_EQ(listed, alive);
  };
  engine.RunFrames(1);
  // Eight roots went, each with its child, so 16 of the 60 objects are gone and 44 remain. The
  // recorders number 43 because of the one destroyed alone.
  expectListed(60 - 16);
  // Again after the lists were compacted.
  for (int i : {1, 28}) {
    gone(*roots[i]);
    engine.scene().DestroyImmediate(*roots[i]);
  }
  engine.RunFrames(1);
  expectListed(60 - 20);
  engine.scene().Clear();
  EXPECT_EQ(engine.scene().objectCount(), 0u);
}

// Scene order is depth first and not creation order: A1 was created after B but comes before it,
// as it lies under A. The inactive object is left out of the tag search, yet Find still reaches it
// by path.
TEST_F(SceneTest, FindGameObjectsWithTagReturnsActiveObjectsInSceneOrder) {
  auto& a = engine.scene().CreateGameObject("A");
  auto& b = engine.scene().CreateGameObject("B");
  auto& a1 = engine.scene().CreateGameObject("A1", &a.transform());
  auto& hidden = engine.scene().CreateGameObject("Hidden", &b.transform());
  for (GameObject* o : {&a, &b, &a1, &hidden}) o->tag = "HouseTrigger";
  hidden.SetActive(false);
  auto found = engine.scene().FindGameObjectsWithTag("HouseTrigger");
  EXPECT_EQ(found, (std::vector<GameObject*>{&a, &a1, &b}));
  EXPECT_EQ(engine.scene().Find("A/A1"), &a1);
  EXPECT_EQ(engine.scene().Find("B/Hidden"), &hidden);
}

// The upward search begins at the object itself, so the leaf finds its own recorder, while mid has
// none and goes on to the root. The downward search also tries the object first, then its
// descendants.
TEST_F(SceneTest, ComponentLookupsInParentAndChildren) {
  auto& root = engine.scene().CreateGameObject("Root");
  auto& mid = engine.scene().CreateGameObject("Mid", &root.transform());
  auto& leaf = engine.scene().CreateGameObject("Leaf", &mid.transform());
  auto& rootRecorder = root.AddComponent<Recorder>();
  auto& leafRecorder = leaf.AddComponent<Recorder>();
  EXPECT_EQ(leaf.GetComponentInParent<Recorder>(), &leafRecorder);
  EXPECT_EQ(mid.GetComponentInParent<Recorder>(), &rootRecorder);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), &leafRecorder);
  auto any = [](const Recorder&) { return true; };
  auto notRoot = [&](const Recorder& recorder) { return &recorder != &rootRecorder; };
  EXPECT_EQ(root.FindComponentInChildren<Recorder>(any), &rootRecorder) << "self first";
  EXPECT_EQ(root.FindComponentInChildren<Recorder>(notRoot), &leafRecorder) << "then descendants";
  // From here on, searches downward must pass over the inactive leaf unless the extra true
  // argument asks for inactive objects as well.
  leaf.SetActive(false);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_EQ(mid.GetComponentInChildren<Recorder>(true), &leafRecorder);
  EXPECT_EQ(root.FindComponentInChildren<Recorder>(notRoot), nullptr);
  EXPECT_EQ(root.FindComponentInChildren<Recorder>(notRoot, true), &leafRecorder);
}

TEST_F(SceneTest, TransformsComposeParentPoses) {
  auto& parent = engine.scene().CreateGameObject("P");
  auto& child = engine.scene().CreateGameObject("C", &parent.transform());
  parent.transform().SetLocalPosition({10, 0, 0});
  // A yaw of 90 degrees turns the parent's forward axis from +z to +x. The child's local (0, 0, 1)
  // therefore becomes (1, 0, 0) in the world, and added to the parent's 10 gives x = 11.
  parent.transform().SetLocalRotation(math::Euler(0, 90, 0));
  child.transform().SetLocalPosition({0, 0, 1});  // one unit ahead of the parent
  Vector3 world = child.transform().position();
  EXPECT_NEAR(world.x, 11, 1e-4);
  EXPECT_NEAR(world.z, 0, 1e-4);
  Vector3 forward = parent.transform().forward();
  EXPECT_NEAR(forward.x, 1, 1e-4);
  // The second argument asks to keep the world pose, so after detaching, the child must still be
  // at x = 11 and have taken over the 90 degree yaw.
  child.transform().SetParent(nullptr, true);
  EXPECT_NEAR(child.transform().position().x, 11, 1e-4);
  EXPECT_NEAR(math::EulerAngles(child.transform().rotation()).y, 90, 1e-3);
}

// What was worked out from a pose (a collider's placement) is kept while the change stamp stays: a
// setter given the pose already held must keep the stamp, and any real change must move it.
TEST_F(SceneTest, ChangeStampsMoveOnlyWhenThePoseChanges) {
  auto& parent = engine.scene().CreateGameObject("P");
  parent.transform().SetPosition({3, 1, -2});
  parent.transform().SetRotation(math::Euler(0, 30, 0));
  auto& child = engine.scene().CreateGameObject("C", &parent.transform());
  child.transform().SetLocalPosition({1, 0, 0});
  child.transform().SetLocalRotation(math::Euler(10, 0, 0));
  Transform& t = child.transform();
  // Each setter is handed what its getter just returned. The world setters are tried on the
  // parent, a root, where world and local pose are the same. The child's stamp is the one watched,
  // so these rows also show that a parent's empty change does not reach it.
  const std::vector<std::pair<const char*, std::function<void()>>> unchanged{
      {"SetLocalPosition", [&] { t.SetLocalPosition(t.localPosition()); }},
      {"SetLocalRotation", [&] { t.SetLocalRotation(t.localRotation()); }},
      {"SetLocalScale", [&] { t.SetLocalScale(t.localScale()); }},
      {"SetPosition of a root", [&] { parent.transform().SetPosition(parent.transform().position()); }},
      {"SetRotation of a root", [&] { parent.transform().SetRotation(parent.transform().rotation()); }},
  };
  for (const auto& [what, set] : unchanged) {
    const uint64_t before = t.WorldChangeStamp();
    set();
    EXPECT_EQ(t.WorldChangeStamp(), before) << what;
  }
  // The rows run in order on the same two objects, so each must differ from the pose left by the
  // row before. The last two change only the parent and must still move the child's stamp.
  const std::vector<std::pair<const char*, std::function<void()>>> changed{
      {"SetLocalPosition", [&] { t.SetLocalPosition(t.localPosition() + Vector3(0, 0.01f, 0)); }},
      {"SetLocalRotation", [&] { t.SetLocalRotation(math::Euler(11, 0, 0)); }},
      {"SetPosition", [&] { t.SetPosition(t.position() + Vector3(0.5f, 0, 0)); }},
      {"SetRotation", [&] { t.SetRotation(math::Euler(0, 45, 0)); }},
      {"the parent's SetPosition",
       [&] {
         parent.transform().SetPosition({0, 0, 0});
       }},
      {"the parent's SetRotation", [&] { parent.transform().SetRotation(math::Euler(0, 60, 0)); }},
  };
  for (const auto& [what, set] : changed) {
    // Taken anew for each row, so a setter that fails to move the stamp can't hide behind an
    // earlier one that did.
    const uint64_t before = t.WorldChangeStamp();
    set();
    EXPECT_GT(t.WorldChangeStamp(), before) << what;
  }
}

// World matrices are kept between changes: after any change anywhere up the chain, a point placed by
// the kept matrix must land where composing the local poses afresh puts it.
TEST_F(SceneTest, KeptWorldMatricesFollowEveryChangeUpTheChain) {
  auto& top = engine.scene().CreateGameObject("Top");
  auto& middle = engine.scene().CreateGameObject("Middle", &top.transform());
  auto& leaf = engine.scene().CreateGameObject("Leaf", &middle.transform());
  auto& other = engine.scene().CreateGameObject("Other");
  other.transform().SetPosition({-4, 2, 7});
  middle.transform().SetLocalPosition({0, 1, 2});
  leaf.transform().SetLocalPosition({1, 0, 0});
  // Works out the world matrix without using any kept one. Walking up from the object, each local
  // matrix (move times turn times scale) is multiplied on the left, which gives top * middle *
  // leaf. Multiplying on the right would reverse the chain.
  auto composed = [](const Transform& t) {
    glm::mat4 m(1);
    for (const Transform* at = &t; at; at = at->parent())
      m = glm::translate(glm::mat4(1), at->localPosition()) * glm::mat4_cast(at->localRotation()) *
          glm::scale(glm::mat4(1), at->localScale()) * m;
    return m;
  };
  const Vector3 point(1, 2, 3);
  // The changes add up from row to row, so the later reparenting happens under a turned and scaled
  // top. The scale is the same on all axes, which keeps turned children free of shear.
  const std::vector<std::pair<const char*, std::function<void()>>> changes{
      {"top moved",
       [&] {
         top.transform().SetPosition({5, 0, 0});
       }},
      {"top turned", [&] { top.transform().SetRotation(math::Euler(0, 90, 0)); }},
      {"top scaled",
       [&] {
         top.transform().SetLocalScale({2, 2, 2});
       }},
      {"middle turned",
       [&] {
         middle.transform().Rotate({30, 0, 0});
       }},
      {"middle euler",
       [&] {
         middle.transform().SetLocalEulerAngles({0, 0, 45});
       }},
      {"leaf moved",
       [&] {
         leaf.transform().SetLocalPosition({0, 3, 0});
       }},
      {"leaf under another parent", [&] { leaf.transform().SetParent(&other.transform(), false); }},
      {"leaf back, keeping its place", [&] { leaf.transform().SetParent(&middle.transform(), true); }},
      {"middle to the root", [&] { middle.transform().SetParent(nullptr, true); }},
  };
  for (const auto& [what, change] : changes) {
    (void)leaf.transform().TransformPoint(point);  // keeps the matrices as they are before the change
    // The call just before filled the kept matrices with the old pose. Without it, a change that
    // failed to mark them stale could go unnoticed, as they might simply be computed for the first
    // time afterwards.
    change();
    // The fourth component of 1 makes the matrix's translation apply to the point. The expected
    // value follows from the local poses after the change, so it also holds when reparenting has
    // rewritten them.
    const Vector3 expected = Vector3(composed(leaf.transform()) * glm::vec4(point, 1));
    const Vector3 placed = leaf.transform().TransformPoint(point);
    EXPECT_LT(glm::distance(placed, expected), 1e-4f) << what;
    // Column 3 of a glm matrix is its translation, so this checks position() apart from
    // TransformPoint.
    EXPECT_LT(glm::distance(leaf.transform().position(), Vector3(composed(leaf.transform())[3])), 1e-4f)
        << what;
  }
}

// Sets up both kinds of reference: top points at an object and a component inside the copied tree,
// and inner at an object outside it.
TEST_F(SceneTest, InstantiateCopiesFieldsAndRemapsInternalReferences) {
  auto& outside = engine.scene().CreateGameObject("Outside");
  auto& template_ = engine.scene().CreateGameObject("Template");
  auto& templateChild = engine.scene().CreateGameObject("Inner", &template_.transform());
  auto& top = template_.AddComponent<Recorder>();
  auto& inner = templateChild.AddComponent<Recorder>();
  top.label = "top";
  top.value = 7;
  top.partner.Reset(&templateChild);
  top.partnerRecorder.Reset(&inner);
  inner.partner.Reset(&outside);

  GameObject& copy = engine.scene().Instantiate(template_, {5, 0, 0}, Quaternion(1, 0, 0, 0));
  auto* copiedTop = copy.GetComponent<Recorder>();
  ASSERT_NE(copiedTop, nullptr);
  GameObject* copiedInner = &copy.transform().GetChild(0)->gameObject();
  EXPECT_EQ(copiedTop->label, "top");
  EXPECT_EQ(copiedTop->value, 7);
  // The copy must point at its own child and not at the template's, or changes made through the
  // copy would reach the template.
  EXPECT_EQ(copiedTop->partner.get(), copiedInner);
  EXPECT_EQ(copiedTop->partnerRecorder.get(), copiedInner->GetComponent<Recorder>());
  EXPECT_EQ(copiedInner->GetComponent<Recorder>()->partner.get(), &outside);  // outside the tree: kept
  EXPECT_NE(copy.GetInstanceID(), template_.GetInstanceID());
  EXPECT_FLOAT_EQ(copy.transform().position().x, 5);
}

TEST_F(SceneTest, SceneFileBuildsObjectsAndResolvesReferences) {
  // House refers to Yard by path before Yard appears in the file, so a reference can't be resolved
  // while its own object is being read. Yard refers back by id with "#house", and its field wants
  // a Recorder, so the loader has to go from the named object to that component.
  Json document = Json::parse(R"({"roots": [
    {"name": "Stage", "children": [{"name": "House", "id": "house", "tag": "HouseTrigger", "layer": 3,
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
      "components": [{"type": "Recorder", "label": "house", "partner": "Stage/Yard"}]},
      {"name": "Yard", "active": false, "components": [{"type": "Recorder", "partnerRecorder": "#house"}]}]}
  ]})");
  auto roots = SceneLoader::LoadSceneJson(engine, document, "inline.json");
  ASSERT_EQ(roots.size(), 1u);
  GameObject* house = engine.scene().Find("Stage/House");
  GameObject* yard = engine.scene().Find("Stage/Yard");
  ASSERT_TRUE(house && yard);
  EXPECT_EQ(house->tag, "HouseTrigger");
  EXPECT_EQ(house->layer, 3);
  EXPECT_EQ(house->GetComponent<Recorder>()->partner.get(), yard);
  EXPECT_EQ(yard->GetComponent<Recorder>()->partnerRecorder.get(), house->GetComponent<Recorder>());
  // The inactive object's component sleeps until activated.
  EXPECT_EQ(std::count(log.begin(), log.end(), "house.Awake"), 1);
  // Yard's recorder keeps the default label "r", so any early Awake on the inactive object would
  // be counted here. House logs under its label from the file, which shows that fields are filled
  // before Awake.
  EXPECT_EQ(std::count(log.begin(), log.end(), "r.Awake"), 0);
}

struct BrokenCase {
  const char* document;
  const char* expected;
};

// Adds the parameter interface to the SceneTest fixture, so these cases share its engine and
// journal.
class BrokenSceneTest : public SceneTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenSceneTest, IsRefusedWithFileObjectAndField) {
  const BrokenCase& broken = GetParam();
  try {
    SceneLoader::LoadSceneJson(engine, Json::parse(broken.document), "broken.json");
    FAIL() << "loaded a broken scene";
  } catch (const SceneFileError& error) {
    // The expected text may stand anywhere in the message, so these cases fix the place and the
    // reason but allow more detail around them.
    EXPECT_NE(std::string(error.what()).find(broken.expected), std::string::npos) << error.what();
  }
  EXPECT_TRUE(engine.scene().roots().empty());  // nothing half-built stays behind
}

// The cases fail at different stages. A wrong type, field or value shows up while an object is
// read, but "A/Missing" can be judged only against the built objects, and even then no root may be
// left. The value 1.5 must be refused and not cut to 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{R"({"roots": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                   "broken.json: A: unknown component type \"Nope\""},
        BrokenCase{
            R"({"roots": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Recorder", "colour": 1}]}]}]})",
            "broken.json: A/B: Recorder: unknown field \"colour\""},
        BrokenCase{
            R"({"roots": [{"name": "A", "components": [{"type": "Recorder", "partner": "A/Missing"}]}]})",
            "broken.json: A: Recorder.partner: reference \"A/Missing\" resolves to nothing"},
        BrokenCase{R"({"roots": [{"name": "A", "components": [{"type": "Recorder", "value": "seven"}]}]})",
                   "broken.json: A: Recorder.value: expected a number"},
        BrokenCase{R"({"roots": [{"name": "A", "components": [{"type": "Recorder", "value": 1.5}]}]})",
                   "broken.json: A: Recorder.value: must be a whole number from -2147483648 to 2147483647"},
        BrokenCase{R"({"roots": [{"name": "A", "transform": {"position": [1, 2]}}]})",
                   "broken.json: A: transform.position: expected [x, y, z]"}));

// Only parsing is tested, so no engine is needed. The line number belongs to the fixture file:
// adding or removing lines above its error changes the expected 3.
TEST(SceneFileTest, InvalidJsonNamesTheLine) {
  std::string path = std::string(VILLAGE_FIXTURES_DIR) + "/core/bad_json.json";
  try {
    SceneLoader::ParseFile(path);
    FAIL();
  } catch (const SceneFileError& error) {
    EXPECT_NE(std::string(error.what()).find("bad_json.json: invalid JSON at line 3"), std::string::npos)
        << error.what();
  }
}

}  // namespace
