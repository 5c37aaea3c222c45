// The frame hooks run in scene order (creation order) and keep it while components come, go, are
// enabled and disabled in the middle of a pass; lookups by class find derived classes and interfaces.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/loop/engine.h"
#include "platform/scene/game_object.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

struct Hooked : Component {
  std::string label;
  std::function<void(Hooked&)> onUpdate;  // runs inside this component's Update
  std::function<void(Hooked&)> onStart;
  void Start() override {
    journal.push_back(label + ".Start");
    if (onStart) onStart(*this);
  }
  void FixedUpdate() override { journal.push_back(label + ".Fixed"); }
  void Update() override {
    journal.push_back(label + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { journal.push_back(label + ".Late"); }
};

// A component with no frame hooks of its own; it must cost nothing and break nothing.
struct Quiet : Component {};

class HookOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { journal.clear(); }
  Hooked& Add(const std::string& label, GameObject* object = nullptr) {
    GameObject& owner = object ? *object : engine.scene().CreateGameObject(label);
    Hooked& hooked = owner.AddComponent<Hooked>();
    hooked.label = label;
    return hooked;
  }
  // One frame of 0.02 s (one fixed step), journal cleared first.
  std::vector<std::string> Frame() {
    journal.clear();
    engine.Frame(0.02f);
    return journal;
  }
  Engine engine{EngineOptions{}};
};

using Lines = std::vector<std::string>;

TEST_F(HookOrderTest, HooksFollowCreationOrderNotHierarchy) {
  Hooked& a = Add("a");
  GameObject& child =
      engine.scene().CreateGameObject("child", &engine.scene().CreateGameObject("parent").transform());
  engine.scene().CreateGameObject("quiet").AddComponent<Quiet>();
  Add("b", &child);
  Add("c", &a.gameObject());
  EXPECT_EQ(Frame(), (Lines{"a.Start", "b.Start", "c.Start", "a.Fixed", "b.Fixed", "c.Fixed", "a.Update",
                            "b.Update", "c.Update", "a.Late", "b.Late", "c.Late"}));
  // Disabled and enabled again, a component comes back to its own place, not to the end.
  a.SetEnabled(false);
  EXPECT_EQ(Frame(), (Lines{"b.Fixed", "c.Fixed", "b.Update", "c.Update", "b.Late", "c.Late"}));
  a.SetEnabled(true);
  a.gameObject().SetActive(false);
  EXPECT_EQ(Frame(), (Lines{"b.Fixed", "b.Update", "b.Late"}));
  a.gameObject().SetActive(true);
  EXPECT_EQ(Frame(), (Lines{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "c.Update", "a.Late",
                            "b.Late", "c.Late"}));
}

TEST_F(HookOrderTest, ChangesDuringAPassTakeEffectByPosition) {
  Hooked& a = Add("a");
  Hooked& b = Add("b");
  Hooked& c = Add("c");
  Hooked& d = Add("d");
  Frame();
  // a switches off c (after a: skipped in this pass) and on b (after a: runs in this pass); d switches
  // c back on, which comes before d: it runs from the next pass.
  b.SetEnabled(false);
  a.onUpdate = [&](Hooked&) {
    c.SetEnabled(false);
    b.SetEnabled(true);
  };
  d.onUpdate = [&](Hooked&) { c.SetEnabled(true); };
  Lines updates;
  for (const std::string& line : Frame())
    if (line.find(".Update") != std::string::npos) updates.push_back(line);
  EXPECT_EQ(updates, (Lines{"a.Update", "b.Update", "d.Update"}));
  a.onUpdate = nullptr;
  d.onUpdate = nullptr;
  updates.clear();
  for (const std::string& line : Frame())
    if (line.find(".Update") != std::string::npos) updates.push_back(line);
  EXPECT_EQ(updates, (Lines{"a.Update", "b.Update", "c.Update", "d.Update"}));
}

TEST_F(HookOrderTest, ComponentsAddedDuringAFrameStartBeforeTheirFirstUpdate) {
  Hooked& a = Add("a");
  Frame();
  bool added = false;
  a.onUpdate = [&](Hooked&) {
    if (added) return;
    added = true;
    Hooked& late = Add("late");
    late.onStart = [&](Hooked&) { Add("fromStart"); };  // added while Starts run: starts in the same pass
  };
  EXPECT_EQ(Frame(), (Lines{"a.Fixed", "a.Update", "a.Late"}));
  EXPECT_EQ(Frame(),
            (Lines{"late.Start", "fromStart.Start", "a.Fixed", "late.Fixed", "fromStart.Fixed", "a.Update",
                   "late.Update", "fromStart.Update", "a.Late", "late.Late", "fromStart.Late"}));
}

TEST_F(HookOrderTest, DestroyedComponentsRunUntilTheEndOfTheirFrameThenNeverAgain) {
  Hooked& a = Add("a");
  Ref<GameObject> b(&Add("b").gameObject());
  Ref<GameObject> c(&Add("c").gameObject());
  Frame();
  a.onUpdate = [&](Hooked&) {
    if (b) engine.scene().Destroy(*b);
    if (c) engine.scene().DestroyImmediate(*c);  // gone at once: skipped in this very pass
  };
  EXPECT_EQ(Frame(), (Lines{"a.Fixed", "b.Fixed", "c.Fixed", "a.Update", "b.Update", "a.Late", "b.Late"}));
  EXPECT_EQ(Frame(), (Lines{"a.Fixed", "a.Update", "a.Late"}));
}

// Lookups: a base class finds the derived component, an interface (a second base, at another address)
// finds the right address, and one concrete class's answers do not leak into another's.
struct Speaker {
  virtual ~Speaker() = default;
  virtual std::string Say() const = 0;
};
struct Animal : Component {
  int legs = 4;
};
struct Dog : Animal, Speaker {
  std::string Say() const override { return "woof"; }
};
struct Stone : Component {};

TEST(ComponentLookupTest, FindsDerivedClassesAndInterfacesAtTheirOwnAddress) {
  Engine engine;
  GameObject& object = engine.scene().CreateGameObject("yard");
  Stone& stone = object.AddComponent<Stone>();
  Dog& dog = object.AddComponent<Dog>();
  for (int round = 0; round < 2; ++round) {  // the second round answers from the cache
    EXPECT_EQ(object.GetComponent<Animal>(), static_cast<Animal*>(&dog));
    ASSERT_EQ(object.GetComponent<Speaker>(), static_cast<Speaker*>(&dog));
    EXPECT_EQ(object.GetComponent<Speaker>()->Say(), "woof");
    EXPECT_EQ(object.GetComponent<Stone>(), &stone);
    EXPECT_EQ(object.GetComponent<Component>(), static_cast<Component*>(&stone));
    EXPECT_EQ(object.GetComponents<Component>().size(), 2u);
  }
  GameObject& other = engine.scene().CreateGameObject("field");
  other.AddComponent<Stone>();
  EXPECT_EQ(other.GetComponent<Speaker>(), nullptr);
  EXPECT_EQ(other.GetComponent<Dog>(), nullptr);
  EXPECT_EQ(engine.scene().FindObjectOfType<Speaker>(), static_cast<Speaker*>(&dog));
}

}  // namespace
