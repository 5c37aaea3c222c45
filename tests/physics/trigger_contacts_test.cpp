// Trigger contacts: begin, persist and end for movers and moving bodies, the end on deactivation and
// destruction, the pairs that take part, and the order of delivery.
#include <gtest/gtest.h>

#include <algorithm>

#include "physics_test_world.h"

namespace {

using engine::Vector3;
using physics_test::Count;
using physics_test::Heard;
using physics_test::TriggerRecorder;

// Walks its mover at a fixed velocity from Update.
class Walker : public engine::Component {
 public:
  Vector3 velocity{0};
  // Moves once per frame, scaled by the frame's length: at 3 units per second and 1/60 s that is
  // 0.05 units. Contacts are evaluated on fixed steps instead, so the two do not run in lockstep.
  void Update() override { GetMover().Move(velocity * engine::Time::deltaTime()); }
  // Looked up on each call and dereferenced unchecked, so a Walker belongs only on an object that
  // has a CharacterMover.
  engine::CharacterMover& GetMover() { return *gameObject().GetComponent<engine::CharacterMover>(); }
};

class TriggerContactsTest : public ::testing::Test {
 protected:
  // Declared before `engine` and so destroyed after it, because recorders living in the engine's
  // scene write through a pointer to this log.
  std::vector<Heard> log;
  engine::Engine engine;

  // A 2 × 2 × 2 trigger at x = 5 and a mover at x = 0 walking +x at 3 units per second.
  void BuildWalkThrough() {
    physics_test::Floor(engine);
    gate = &physics_test::Box(engine, "Gate", {5, 1, 0}, {2, 2, 2}, true);
    // Each recorder keeps its own `heard` and also writes to the shared `log`, which shows the
    // order between the two sides. The gate is created before the mover, and the delivery order
    // checked below follows from that.
    gateHears = &gate->gameObject().AddComponent<TriggerRecorder>(&log);
    mover = &physics_test::Mover(engine, "Mover", {0, 0.08f, 0});
    moverHears = &mover->gameObject().AddComponent<TriggerRecorder>(&log);
    walker = &mover->gameObject().AddComponent<Walker>();
    walker->velocity = {3, 0, 0};
  }
  // Places the mover inside the gate and lets a step pass.
  void StandInGate() {
    BuildWalkThrough();
    walker->velocity = {0, 0, 0};
    mover->transform().SetPosition({5, 0.08f, 0});
    // Three frames last 0.05 s, more than two fixed steps at 50 per second, whereas a single frame
    // of 1/60 s can pass without any step.
    engine.RunFrames(3);
    ASSERT_EQ(Count(moverHears->heard, "enter Gate"), 1);
  }

  // These objects belong to the engine's scene. The pointers are null until `BuildWalkThrough`
  // runs and dangle once a test destroys the object behind them.
  engine::BoxCollider* gate = nullptr;
  engine::CharacterMover* mover = nullptr;
  TriggerRecorder* gateHears = nullptr;
  TriggerRecorder* moverHears = nullptr;
  Walker* walker = nullptr;
};

// Every line of `heard` is `expected` apart from a run of stays in the middle.
void ExpectEnterStaysExit(const std::vector<std::string>& heard, const std::string& other) {
  // An enter, at least one stay and an exit. The assertion returns on failure, which also keeps
  // `front` and `back` off an empty vector.
  ASSERT_GE(heard.size(), 3u);
  EXPECT_EQ(heard.front(), "enter " + other);
  EXPECT_EQ(heard.back(), "exit " + other);
  // Writing `i + 1 < size` leaves out the last line without subtracting from an unsigned size.
  for (size_t i = 1; i + 1 < heard.size(); ++i) EXPECT_EQ(heard[i], "stay " + other) << "line " << i;
}

TEST_F(TriggerContactsTest, MoverWalkingThroughATriggerBeginsPersistsAndEndsOnBothSides) {
  BuildWalkThrough();
  // At 3 units per second the mover gets to about x = 12, well beyond the end of the overlap at
  // 6.5.
  engine.RunSeconds(4);
  ASSERT_GT(mover->transform().position().x, 7.5f) << "the mover should have walked past the gate";
  ExpectEnterStaysExit(gateHears->heard, "Mover");
  ExpectEnterStaysExit(moverHears->heard, "Gate");
  // Overlap spans x from 3.5 to 6.5 (gate ± 1 plus the mover's radius): 3 units at 3 per second.
  int stays = Count(gateHears->heard, "stay Mover");
  // The overlap lasts one second, and at 50 fixed steps per second that gives about 50 stays; the
  // tolerance covers where the steps fall at either end.
  EXPECT_NEAR(stays, 50, 3);
}

TEST_F(TriggerContactsTest, BeginAndFirstPersistComeInTheSameStep) {
  BuildWalkThrough();
  // The mover reaches the overlap at x = 3.5 after about 1.2 s and stands near x = 6 after 2 s, so
  // the contact has begun and not yet ended.
  engine.RunSeconds(2);
  ASSERT_GE(log.size(), 4u);
  EXPECT_EQ(log[0].what, "enter Mover");
  EXPECT_EQ(log[1].what, "enter Gate");
  EXPECT_EQ(log[2].what, "stay Mover");
  EXPECT_EQ(log[3].what, "stay Gate");
  // The log is in order of delivery, so equal steps on the first and fourth line put the two
  // between them in that step as well.
  EXPECT_EQ(log[0].step, log[3].step);
}

// The base fixture already derives from `::testing::Test`, so only the parameter interface is
// mixed in; `TestWithParam` would bring in a second `Test` base. The parameter is the frame length
// in seconds.
class PersistRateTest : public TriggerContactsTest, public ::testing::WithParamInterface<float> {};

TEST_P(PersistRateTest, PersistComesOncePerFixedStepWhateverTheFrameRate) {
  StandInGate();
  // Standing in the gate has already produced some stays, so the test counts only those added from
  // here on.
  int before = Count(gateHears->heard, "stay Mover");
  uint64_t stepsBefore = engine.clock().fixedStepCount;
  engine.RunSeconds(1, GetParam());
  int steps = static_cast<int>(engine.clock().fixedStepCount - stepsBefore);
  EXPECT_NEAR(steps, 50, 1);
  // At 1/20 s a frame holds two or three fixed steps, while at 1/144 s most frames hold none. The
  // stays must match the steps in both cases, not the frames.
  EXPECT_EQ(Count(gateHears->heard, "stay Mover") - before, steps);
  EXPECT_EQ(Count(moverHears->heard, "stay Gate"), Count(gateHears->heard, "stay Mover"));
}

INSTANTIATE_TEST_SUITE_P(FrameSteps, PersistRateTest,
                         ::testing::Values(1 / 20.0f, 1 / 30.0f, 1 / 60.0f, 1 / 144.0f));

// How a contact is cut off, and which side stays to hear the end.
struct Leaving {
  const char* name;
  bool gateLeaves;
  // A plain function pointer, so the lambdas in the table below cannot capture anything; whatever
  // they need is reached through the collider.
  void (*leave)(engine::Collider& leaving);
  bool atOnce;  // the end comes before the next step (destroy waits for the end of the frame)
};

class ContactEndTest : public TriggerContactsTest, public ::testing::WithParamInterface<Leaving> {};

TEST_P(ContactEndTest, EndsAreDeliveredToTheSideThatStays) {
  StandInGate();
  const Leaving& how = GetParam();
  // The cast gives both branches a common type, as a box and a mover are different classes.
  engine::Collider& leaving = how.gateLeaves ? static_cast<engine::Collider&>(*gate) : *mover;
  std::string stayer = how.gateLeaves ? "Mover" : "Gate";
  std::string leaver = how.gateLeaves ? "Gate" : "Mover";
  // Reads the shared log rather than a recorder's own `heard`, because the recorder on the leaving
  // side may have been destroyed with its object.
  auto heardSince = [&](size_t mark, const std::string& listener) {
    std::vector<std::string> lines;
    for (size_t i = mark; i < log.size(); ++i)
      if (log[i].listener == listener) lines.push_back(log[i].what);
    return lines;
  };
  size_t mark = log.size();
  how.leave(leaving);
  if (how.atOnce) {
    // Checked before any frame runs: the exit must have been delivered from inside the call that
    // ended the contact, and nothing else with it.
    EXPECT_EQ(heardSince(mark, stayer), std::vector<std::string>{"exit " + leaver});
  }
  // Ten frames span about eight fixed steps, enough for a deferred destroy to happen and for any
  // stray stay after the end to show up. With a deferred destroy, stays may still come before the
  // exit, so only its count and last place are checked.
  engine.RunFrames(10);
  std::vector<std::string> stayerHeard = heardSince(mark, stayer);
  ASSERT_FALSE(stayerHeard.empty());
  EXPECT_EQ(Count(stayerHeard, "exit " + leaver), 1);
  EXPECT_EQ(stayerHeard.back(), "exit " + leaver) << "nothing after the end";
  EXPECT_EQ(Count(heardSince(mark, leaver), "exit " + stayer), 0) << "the side that left hears no end";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, ContactEndTest,
    ::testing::Values(
        Leaving{"deactivateGate", true, [](engine::Collider& c) { c.gameObject().SetActive(false); }, true},
        Leaving{"deactivateMover", false, [](engine::Collider& c) { c.gameObject().SetActive(false); }, true},
        Leaving{"disableGateCollider", true, [](engine::Collider& c) { c.SetEnabled(false); }, true},
        Leaving{"destroyGate", true,
                [](engine::Collider& c) { c.gameObject().scene().Destroy(c.gameObject()); }, false},
        Leaving{"destroyMover", false,
                [](engine::Collider& c) { c.gameObject().scene().Destroy(c.gameObject()); }, false},
        Leaving{"destroyGateNow", true,
                [](engine::Collider& c) { c.gameObject().scene().DestroyImmediate(c.gameObject()); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Destroys its own object at once from the chosen trigger hook, the first time it hears it.
class SelfDestroyer : public engine::Component {
 public:
  std::string hook;
  void OnTriggerEnter(engine::Collider&) override { Hear("enter"); }
  void OnTriggerStay(engine::Collider&) override { Hear("stay"); }
  void OnTriggerExit(engine::Collider&) override { Hear("exit"); }

 private:
  // Destroying the object is the last thing done here, since this component goes with it and must
  // not be used afterwards.
  void Hear(const char* heard) {
    if (hook == heard) gameObject().scene().DestroyImmediate(gameObject());
  }
};

struct SelfDestruction {
  const char* name;
  const char* hook;
  bool onGate;  // else on the mover
};

// Built on the walk rather than on standing in the gate, so a single run can reach all three
// hooks.
class SelfDestructionTest : public TriggerContactsTest,
                            public ::testing::WithParamInterface<SelfDestruction> {};

TEST_P(SelfDestructionTest, AHookDestroyingItsOwnObjectEndsDeliveryThere) {
  const SelfDestruction& how = GetParam();
  BuildWalkThrough();
  engine::GameObject& doomed = how.onGate ? gate->gameObject() : mover->gameObject();
  // Copies of the names, because the doomed object is gone by the time they are compared.
  std::string doomedName = doomed.name, otherName = how.onGate ? "Mover" : "Gate";
  // Recorders before and after the destroyer on the doomed object, each with a log that outlives it.
  std::vector<Heard> before, after;
  // The order of adding matters: components hear in that order, so one recorder hears each hook
  // before the destroyer and the other after it.
  doomed.AddComponent<TriggerRecorder>(&before);
  doomed.AddComponent<SelfDestroyer>().hook = how.hook;
  doomed.AddComponent<TriggerRecorder>(&after);
  TriggerRecorder& otherHears = how.onGate ? *moverHears : *gateHears;
  // Long enough for the mover to walk right through, so that the exit hook is reached too.
  engine.RunSeconds(4);

  EXPECT_EQ(engine.scene().Find(doomedName), nullptr);
  auto lines = [](const std::vector<Heard>& heard) {
    std::vector<std::string> what;
    for (const Heard& h : heard) what.push_back(h.what);
    return what;
  };
  std::vector<std::string> first = lines(before), second = lines(after);
  std::string fatal = std::string(how.hook) + " " + otherName;
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(first.back(), fatal);
  EXPECT_EQ(Count(first, fatal), 1) << "the object went at the first " << how.hook;
  // Without its last line, the first recorder's list must equal the second's. For "gateOnStay" the
  // first hears "enter Mover" and "stay Mover", the second only "enter Mover"; for "gateOnEnter"
  // the second hears nothing.
  first.pop_back();
  EXPECT_EQ(second, first) << "components after the destroyer hear nothing from that hook on";
  // The side that stays met the gone object once and hears nothing of it after an end.
  const std::vector<std::string>& stayer = otherHears.heard;
  // At most one rather than exactly one, as the other side may not have been told of the contact
  // yet when the object goes.
  EXPECT_LE(Count(stayer, "enter " + doomedName), 1);
  EXPECT_LE(Count(stayer, "exit " + doomedName), 1);
  auto exit = std::find(stayer.begin(), stayer.end(), "exit " + doomedName);
  // An exit is not required here, but if there is one it must be the last line the staying side
  // hears.
  if (exit != stayer.end()) {
    EXPECT_EQ(exit + 1, stayer.end());
  }
}

INSTANTIATE_TEST_SUITE_P(Hooks, SelfDestructionTest,
                         ::testing::Values(SelfDestruction{"gateOnEnter", "enter", true},
                                           SelfDestruction{"gateOnStay", "stay", true},
                                           SelfDestruction{"gateOnExit", "exit", true},
                                           SelfDestruction{"moverOnEnter", "enter", false},
                                           SelfDestruction{"moverOnStay", "stay", false},
                                           SelfDestruction{"moverOnExit", "exit", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TriggerContactsTest, ClearingTheSceneEndsContactsSilently) {
  StandInGate();
  size_t heard = log.size();
  engine.scene().Clear();
  // Unlike deactivating or destroying one side, clearing the whole scene must deliver no exit to
  // either recorder.
  EXPECT_EQ(log.size(), heard);
}

TEST_F(TriggerContactsTest, ReactivatedTriggerBeginsAgain) {
  StandInGate();
  gate->gameObject().SetActive(false);
  // The mover does not move throughout, so the second enter can only come from the gate being
  // active again, not from a new approach.
  engine.RunFrames(5);
  gate->gameObject().SetActive(true);
  engine.RunFrames(5);
  EXPECT_EQ(Count(moverHears->heard, "enter Gate"), 2);
  EXPECT_EQ(Count(moverHears->heard, "exit Gate"), 1);
  // Ending on a stay shows that the second contact goes on after its enter.
  EXPECT_EQ(moverHears->heard.back(), "stay Gate");
}

// Which pairs of colliders report contacts: at least one trigger and at least one moving side.
struct PairCase {
  const char* name;
  bool aTrigger, aMoving, bTrigger, bMoving;
  bool reports;
};

class ContactPairTest : public ::testing::TestWithParam<PairCase> {};

TEST_P(ContactPairTest, OnlyPairsWithATriggerAndAMovingSideReport) {
  engine::Engine engine;
  const PairCase& c = GetParam();
  // The box reaches 1 unit from the origin and the sphere of radius 1 is centred at 0.5, so the
  // shapes always overlap and the flags alone decide the result.
  auto& a = physics_test::Box(engine, "A", {0, 0, 0}, {2, 2, 2}, c.aTrigger);
  a.moving = c.aMoving;
  auto& b = physics_test::Sphere(engine, "B", {0.5f, 0, 0}, 1, c.bTrigger);
  b.moving = c.bMoving;
  auto& hears = a.gameObject().AddComponent<TriggerRecorder>();
  engine.RunFrames(5);
  // Only A's recorder is read, and a line of any kind counts as a report.
  EXPECT_EQ(!hears.heard.empty(), c.reports);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactPairTest,
    ::testing::Values(PairCase{"staticTriggerStaticSolid", true, false, false, false, false},
                      PairCase{"staticTriggerStaticTrigger", true, false, true, false, false},
                      PairCase{"staticTriggerMovingSolid", true, false, false, true, true},
                      PairCase{"movingTriggerStaticSolid", true, true, false, false, true},
                      PairCase{"movingTriggerMovingTrigger", true, true, true, true, true},
                      PairCase{"movingSolidStaticSolid", false, true, false, false, false},
                      PairCase{"movingSolidMovingSolid", false, true, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContactGeometry, ATurnedTriggerCountsOnlyWhereItReallyIs) {
  engine::Engine engine;
  // A thin box turned 45° about y: its bounding box is much larger than the box itself.
  auto& gate = physics_test::Box(engine, "Gate", {0, 0, 0}, {6, 1, 0.2f}, true);
  gate.transform().SetEulerAngles({0, 45, 0});
  // Two units off the box's side: within its bounding box, which reaches about 2.2 out on x and z.
  auto& probe = physics_test::Sphere(engine, "Probe", gate.transform().TransformPoint({0, 0, 2}), 0.3f);
  probe.moving = true;
  auto& hears = probe.gameObject().AddComponent<TriggerRecorder>();
  // The probe's centre is 2 units along the box's thin axis, whose half-thickness is 0.1. That
  // leaves 1.9 to the surface, far more than the probe's radius of 0.3.
  engine.RunFrames(5);
  EXPECT_TRUE(hears.heard.empty()) << "inside the bounding box but off the box";
  // The box reaches 3 units either way along its long axis, so a point 2 units out lies inside it.
  probe.transform().SetPosition(gate.transform().TransformPoint({2, 0, 0}));  // on the box's long axis
  // Two frames last about 0.033 s, longer than one fixed step of 0.02 s, so the new position is
  // evaluated at least once.
  engine.RunFrames(2);
  EXPECT_EQ(Count(hears.heard, "enter Gate"), 1);
}

// Contact is decided on the shapes themselves, on either side of the boundary: faces, a box's edge
// (rounded by its margin), a turned box, spheres, a probe deep inside, and a capsule mover.
struct ShapeCase {
  const char* name;
  bool sphereTrigger;  // the trigger is a sphere of radius 1, else a 2 × 2 × 2 box
  float turnY;         // the trigger's turn about y, degrees
  Vector3 probe;       // where a moving probe stands
  bool capsuleProbe;   // the probe is a 2 × 2 capsule mover (feet at `probe`), else a sphere of radius 0.5
  bool touches;
};

class ShapeContactTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShapeContactTest, TouchesExactlyWhereTheShapesMeet) {
  const ShapeCase& c = GetParam();
  engine::Engine engine;
  engine::Collider* trigger = nullptr;
  if (c.sphereTrigger)
    trigger = &physics_test::Sphere(engine, "Trigger", {0, 0, 0}, 1, true);
  else
    trigger = &physics_test::Box(engine, "Trigger", {0, 0, 0}, {2, 2, 2}, true);
  trigger->transform().SetEulerAngles({0, c.turnY, 0});
  engine::Collider* probe = nullptr;
  if (c.capsuleProbe) {
    probe = &physics_test::Mover(engine, "Probe", c.probe);
  } else {
    probe = &physics_test::Sphere(engine, "Probe", c.probe, 0.5f);
    // The sphere has to be marked as moving, since the trigger is not and a pair needs one moving
    // side; the mover needs no such flag here.
    probe->moving = true;
  }
  auto& hears = trigger->gameObject().AddComponent<TriggerRecorder>();
  engine.RunFrames(3);
  // Exactly one enter also shows that a resting contact does not begin again on later steps.
  EXPECT_EQ(Count(hears.heard, "enter Probe"), c.touches ? 1 : 0);
}

// The cosine of 45°, which splits a distance from a box's edge evenly between x and z.
const float kDiagonal = 0.70710678f;
// For the sphere probe the limit is 0.5 from the surface. In "boxEdgeOut" it stands 0.52 from the
// edge and misses, though its bounding box overlaps the trigger's. In "turnedBoxBesideItsOldFace"
// it is about 1.84 out along a face's normal, 0.84 clear of it; unturned, that box's edge would be
// only 0.42 away. The capsule is 2 tall with radius 0.5: with feet at -2.98 its top is at -0.98,
// just above the box's underside at -1.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShapeContactTest,
    ::testing::Values(
        ShapeCase{"boxFaceJustIn", false, 0, {1.49f, 0, 0}, false, true},
        ShapeCase{"boxFaceJustOut", false, 0, {1.51f, 0, 0}, false, false},
        ShapeCase{"boxEdgeIn", false, 0, {1 + 0.45f * kDiagonal, 0, 1 + 0.45f * kDiagonal}, false, true},
        ShapeCase{"boxEdgeOut", false, 0, {1 + 0.52f * kDiagonal, 0, 1 + 0.52f * kDiagonal}, false, false},
        // Turned 45°: the box's edge lies on +x at √2, its face's diagonal off it.
        ShapeCase{"turnedBoxEdgeIn", false, 45, {1.414f + 0.45f, 0, 0}, false, true},
        ShapeCase{"turnedBoxBesideItsOldFace", false, 45, {1.3f, 0, 1.3f}, false, false},
        ShapeCase{"deepInsideBox", false, 0, {0.1f, 0, 0}, false, true},
        ShapeCase{"sphereJustIn", true, 0, {0, 1.49f, 0}, false, true},
        ShapeCase{"sphereJustOut", true, 0, {0, 1.51f, 0}, false, false},
        ShapeCase{"capsuleBesideBoxIn", false, 0, {1.49f, -0.5f, 0}, true, true},
        ShapeCase{"capsuleBesideBoxOut", false, 0, {1.52f, -0.5f, 0}, true, false},
        ShapeCase{"capsuleUnderBoxOut", false, 0, {0, -3.02f, 0}, true, false},
        ShapeCase{"capsuleUnderBoxIn", false, 0, {0, -2.98f, 0}, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TriggerContactGeometry, CollidersFollowTheirParents) {
  engine::Engine engine;
  auto& gate = physics_test::Box(engine, "Gate", {0, 0, 0}, {1, 1, 1}, true);
  engine::GameObject& carrier = physics_test::Object(engine, "Carrier", {10, 0, 0});
  auto& probe = physics_test::Sphere(engine, "Probe", {10, 0, 0}, 0.25f);
  probe.moving = true;
  // The probe already stands where the carrier is and keeps that place when parented, so moving
  // the carrier to the origin takes it into the gate.
  probe.transform().SetParent(&carrier.transform());
  auto& hears = gate.gameObject().AddComponent<TriggerRecorder>();
  engine.RunFrames(3);
  EXPECT_TRUE(hears.heard.empty());
  carrier.transform().SetPosition({0, 0, 0});
  engine.RunFrames(1);
  EXPECT_EQ(Count(hears.heard, "enter Probe"), 1);
}

TEST(TriggerContactGeometry, AMoverDoesNotTouchTriggersOfItsOwnHierarchy) {
  engine::Engine engine;
  auto& mover = physics_test::Mover(engine, "Mover", {0, 0, 0});
  // Spans 1.5 units either way on x and z and y from 0.5 to 1.5, so it overlaps the mover carrying
  // it; only the shared hierarchy can keep that pair silent.
  auto& reach = physics_test::Box(engine, "Reach", {0, 1, 0}, {3, 1, 3}, true);
  reach.moving = true;
  reach.transform().SetParent(&mover.transform());
  auto& reachHears = reach.gameObject().AddComponent<TriggerRecorder>();
  // A mover from outside the hierarchy shows that the trigger does report, so the missing enter
  // from its own mover means something.
  physics_test::Mover(engine, "Other", {1, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(Count(reachHears.heard, "enter Other"), 1);
  EXPECT_EQ(Count(reachHears.heard, "enter Mover"), 0);
}

TEST(TriggerContactOrder, EndsComeFirstThenPairsByJoiningOrderAndComponentsInTheirOrder) {
  std::vector<Heard> log;
  engine::Engine engine;
  auto& first = physics_test::Box(engine, "First", {0, 0, 0}, {1, 1, 1}, true);
  auto& second = physics_test::Box(engine, "Second", {10, 0, 0}, {1, 1, 1}, true);
  auto& probe = physics_test::Sphere(engine, "Probe", {0, 0, 0}, 0.3f);
  probe.moving = true;
  first.gameObject().AddComponent<TriggerRecorder>(&log);
  second.gameObject().AddComponent<TriggerRecorder>(&log);
  probe.gameObject().AddComponent<TriggerRecorder>(&log);
  // A disabled component hears too.
  probe.gameObject().AddComponent<TriggerRecorder>(&log).SetEnabled(false);
  engine.RunFrames(2);
  // Drops the lines of the first contact, leaving only what the jump from First to Second causes.
  log.clear();
  probe.transform().SetPosition({10, 0, 0});
  // Called directly instead of running a frame, so that exactly one evaluation is logged.
  engine::PhysicsWorld::Current().EvaluateContacts();
  std::vector<std::string> seen;
  for (const Heard& h : log) seen.push_back(h.listener + ": " + h.what);
  // The old pair's exit comes first, then the new pair's enter, then its stay. Within each, the
  // trigger, created before the probe, hears first, and the probe's lines come twice because both
  // of its recorders hear.
  EXPECT_EQ(seen,
            (std::vector<std::string>{"First: exit Probe", "Probe: exit First", "Probe: exit First",
                                      "Second: enter Probe", "Probe: enter Second", "Probe: enter Second",
                                      "Second: stay Probe", "Probe: stay Second", "Probe: stay Second"}));
}

// Deactivates crops it touches, like a collector picking them up.
class Collector : public engine::Component {
 public:
  // Changes the other side of the contact while its enter is still being delivered, which is the
  // situation the next test is about.
  void OnTriggerEnter(engine::Collider& other) override {
    if (other.CompareTag("Cabbage")) other.gameObject().SetActive(false);
  }
};

TEST(TriggerContactOrder, ATriggerDeactivatedByAHookEndsAtOnceAndHearsNoMore) {
  engine::Engine engine;
  auto& mover = physics_test::Mover(engine, "Mover", {0, 0, 0});
  mover.gameObject().AddComponent<Collector>();
  auto& moverHears = mover.gameObject().AddComponent<TriggerRecorder>();
  std::vector<TriggerRecorder*> cropsHear;
  for (int i = 0; i < 2; ++i) {
    // The crops stand at x = 0 and 0.3, both within the mover's reach from the start, so taking
    // away the first must not cost the second its enter.
    auto& crop = physics_test::Box(engine, "Cabbage" + std::to_string(i), {0.3f * i, 0.5f, 0},
                                   {0.5f, 0.5f, 0.5f}, true);
    crop.gameObject().tag = "Cabbage";
    cropsHear.push_back(&crop.gameObject().AddComponent<TriggerRecorder>());
  }
  engine.RunFrames(3);
  for (int i = 0; i < 2; ++i) {
    std::string crop = "Cabbage" + std::to_string(i);
    // The Collector was added first and has already deactivated the crop when the recorder's turn
    // comes, yet the recorder must still hear the enter.
    EXPECT_EQ(Count(moverHears.heard, "enter " + crop), 1);
    EXPECT_EQ(Count(moverHears.heard, "exit " + crop), 1);
    EXPECT_EQ(Count(moverHears.heard, "stay " + crop), 0) << "the crop was gone before its persist";
    EXPECT_FALSE(cropsHear[i]->gameObject().activeSelf());
  }
}

}  // namespace
