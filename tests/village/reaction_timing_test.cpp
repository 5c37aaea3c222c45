// Each listener's reaction and when its task reopens: villagers, the barbecue, trash boxes, the farm.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/anim/animator.h"
#include "resources/object_pool.h"
#include "resources/resources_item.h"
#include "village/bbq.h"
#include "village/farm.h"
#include "village/person_reaction.h"
#include "village/trash_box.h"
#include "village/village_fixture.h"

namespace {

engine::AnimatorState NamedState(const char* name, engine::AnimatorMotion motion) {
  engine::AnimatorState state;
  state.name = name;
  state.motion = motion;
  return state;
}

// A village scene with the listeners of fill-circle tasks.
class ListenerScene : public VillageFixture {
 public:
  // Made on first use and then shared by the listeners of a scene, so Rewards can count copies of
  // a single template.
  engine::GameObject& RewardTemplate() {
    if (!reward) reward = &engine.assetScene().CreateGameObject("Reward");
    return *reward;
  }
  // The figure (People, with Model below it) is a child of its own, so it can walk away or be
  // hidden while the root stays at x = 6 as the place to return to.
  PersonReaction& MakeVillager(SubTask& task) {
    auto& root = engine.scene().CreateGameObject("Villager");
    root.transform().SetPosition({6, 0, 0});
    auto& villager = root.AddComponent<PersonReaction>();
    villager.subTask.Reset(&task);
    villager.resourcesPrefab.Reset(&RewardTemplate());
    auto& people = engine.scene().CreateGameObject("People", &root.transform());
    villager.people.Reset(&people.transform());
    auto& model = engine.scene().CreateGameObject("Model", &people.transform());
    villager.model.Reset(&model.transform());
    auto& animator = model.AddComponent<engine::Animator>();
    animator.layers.resize(2);
    // Tests tell these states apart by name alone, so they can all share one motion.
    for (const char* state : {"Idle", "Crying", "Walk", "Stop", "Drunk Run"})
      animator.layers[0].states.push_back(NamedState(state, engine::AnimatorMotion::Idle));
    animator.layers[1].weight = 0;
    animator.layers[1].states.push_back(NamedState("Fists", engine::AnimatorMotion::Angry));
    villager.animator.Reset(&animator);
    return villager;
  }
  // The goal at (3, 0, 2) is where the thrown meat has to land, well away from the meat's own
  // place at (0, 1, 0), so a throw that never happened can't pass for a landing.
  BBQ& MakeBbq(SubTask& task) {
    auto& root = engine.scene().CreateGameObject("BBQ");
    auto& bbq = root.AddComponent<BBQ>();
    bbq.subTask.Reset(&task);
    bbq.grill.Reset(&engine.scene().CreateGameObject("Grill", &root.transform()).transform());
    auto& meat = engine.scene().CreateGameObject("Meat", &root.transform());
    meat.transform().SetPosition({0, 1, 0});
    bbq.meatParent.Reset(&meat.transform());
    auto& goal = engine.scene().CreateGameObject("Goal", &root.transform());
    goal.transform().SetPosition({3, 0, 2});
    bbq.goalPos.Reset(&goal.transform());
    // Unlike RewardTemplate, MeatPair builds a new template on each call, so count copies through
    // bbq.meatPrefab and not through another call.
    bbq.meatPrefab.Reset(&MeatPair());
    return bbq;
  }
  // The item component sits on the two pieces and not on their parent, so a test has to go through
  // a child to reach it.
  engine::GameObject& MeatPair() {
    auto& pair = engine.assetScene().CreateGameObject("MeatPair");
    for (const char* name : {"MeatA", "MeatB"}) {
      auto& piece = engine.assetScene().CreateGameObject(name, &pair.transform());
      piece.AddComponent<ResourcesItem>().currentCropType = CropType::Meat;
    }
    return pair;
  }
  TrashBox& MakeTrashBox(SubTask& task) {
    auto& root = engine.scene().CreateGameObject("Trash");
    auto& trash = root.AddComponent<TrashBox>();
    trash.subTask.Reset(&task);
    for (const char* name : {"BoxA", "BoxB"})
      trash.trashboxes.emplace_back(&engine.scene().CreateGameObject(name, &root.transform()).transform());
    trash.police.Reset(&engine.scene().CreateGameObject("Police", &root.transform()).transform());
    // This listener refers to the template by its transform, where the villager and the farm take
    // the game object.
    trash.resourcesPrefab.Reset(&RewardTemplate().transform());
    return trash;
  }
  Farm& MakeFarm(SubTask& task) {
    auto& farm = engine.scene().CreateGameObject("Farm").AddComponent<Farm>();
    farm.subTask.Reset(&task);
    farm.resourcesPrefab.Reset(&RewardTemplate());
    return farm;
  }
  // Counts the copies the pool holds, including inactive ones that were collected. To count what
  // still lies in the scene, check activeSelf on each copy.
  size_t Rewards() { return ObjectPool::instance().CopiesOf(RewardTemplate()).size(); }

  engine::GameObject* reward = nullptr;
};

class ReactionTimingTest : public ::testing::Test, public ListenerScene {};

// Times run from the moment the circle is filled. The 30 s limit lies well above the longest delay
// of 20 s, so a row with -1 passes when the task is still closed after 30 s.
TEST(ReactionTimingTableTest, EachListenerReopensItsTaskAtItsOwnTime) {
  struct Case {
    std::string listener;
    Reaction reaction;
    double reopensAfter;  // < 0: never
  };
  const Case cases[] = {
      {"villager", Reaction::Idle, 20}, {"villager", Reaction::Cry, 10}, {"villager", Reaction::Happy, -1},
      {"bbq", Reaction::Idle, 10.8},    {"bbq", Reaction::Cry, -1},      {"trash", Reaction::Idle, 10.1},
      {"trash", Reaction::Angry, -1},   {"farm", Reaction::Idle, 20},    {"farm", Reaction::Happy, -1},
  };
  for (const Case& c : cases) {
    // Each row gets its own scene, so no earlier reaction or timer can reopen the task.
    ListenerScene scene;
    auto& task = scene.MakeTask<SubTask>("Task", c.reaction);
    if (c.listener == "villager")
      scene.MakeVillager(task);
    else if (c.listener == "bbq")
      scene.MakeBbq(task);
    else if (c.listener == "trash")
      scene.MakeTrashBox(task);
    else
      scene.MakeFarm(task);
    scene.engine.RunFrames(1);
    // With this delay a single TryTask completes the circle, so the reaction starts at a known
    // moment.
    task.fillDelay = 1;
    scene.Fill(task, 1);
    const auto reopened = scene.SecondsUntil([&] { return scene.IsOpen(task); }, 30);
    if (c.reopensAfter < 0) {
      EXPECT_FALSE(reopened) << c.listener << " " << static_cast<int>(c.reaction);
    } else {
      ASSERT_TRUE(reopened) << c.listener << " " << static_cast<int>(c.reaction);
      // SecondsUntil looks only after whole frames, hence a tolerance of two frames, about 0.033
      // s.
      EXPECT_NEAR(*reopened, c.reopensAfter, 2.0 / 60) << c.listener << " " << static_cast<int>(c.reaction);
    }
  }
}

// Each SecondsUntil starts counting where the one before stopped, so the times below belong to
// single phases: walking there, fuming, walking home and waiting to reopen. Reordering the checks
// would change what they measure.
TEST_F(ReactionTimingTest, AngryVillagerWalksToTheCircleFumesAndWalksBack) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Angry, {0, 0, 0});
  PersonReaction& villager = MakeVillager(task);
  engine::Animator& animator = *villager.animator;
  engine.RunFrames(2);
  task.fillDelay = 1;
  Fill(task, 1);
  EXPECT_EQ(Rewards(), 6u);
  engine::Transform& people = *villager.people;

  // The reward is there right after the fill, while the walk needs a frame to show in the
  // animator.
  engine.RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Walk"));
  // The second layer has full weight while the villager walks to the circle and drops back to 0
  // when it stops.
  EXPECT_EQ(animator.GetLayerWeight(1), 1);
  // 6 units at 4 units a second, to 0.4 short of the circle raised by 0.5.
  const auto arrived = SecondsUntil([&] { return animator.IsInState("Stop"); }, 5);
  ASSERT_TRUE(arrived);
  // The distance is the root of 36.25, about 6.02. Less 0.4 that leaves 5.62 units, which take
  // about 1.41 s at 4 units a second.
  EXPECT_NEAR(*arrived, (std::sqrt(36.0 + 0.25) - 0.4) / 4, 0.05);
  EXPECT_LT(engine::math::Distance(people.position(), {0, 0.5f, 0}), 0.41f);
  EXPECT_EQ(animator.GetLayerWeight(1), 0);

  const auto fumed = SecondsUntil([&] { return animator.IsInState("Walk"); }, 15);
  ASSERT_TRUE(fumed);
  EXPECT_NEAR(*fumed, 10, 0.05);
  const auto home = SecondsUntil([&] { return animator.IsInState("Idle"); }, 5);
  ASSERT_TRUE(home);
  EXPECT_LT(engine::math::Distance(people.position(), {6, 0, 0}), 0.21f);
  // Coming home doesn't open the task; a further 10 s have to pass.
  EXPECT_FALSE(IsOpen(task));
  const auto reopened = SecondsUntil([&] { return IsOpen(task); }, 15);
  ASSERT_TRUE(reopened);
  EXPECT_NEAR(*reopened, 10, 0.05);
}

// Both ways of losing the figure must lead to the 20 s of the Idle reaction instead of the walk,
// whose 10 s of fuming and 10 s of waiting alone would take that long before any walking is added.
TEST(ReactionTimingTableTest, CappedOrFledVillagersReactToAngerAsToIdle) {
  for (bool fled : {false, true}) {
    ListenerScene scene;
    auto& task = scene.MakeTask<SubTask>("Task", Reaction::Angry);
    PersonReaction& villager = scene.MakeVillager(task);
    engine::GameObject& people = villager.people->gameObject();
    villager.levelCap = 2;
    scene.engine.RunFrames(1);
    if (fled) {
      // The flag and the hidden figure are checked without a frame in between, so the routine has
      // to do both before its first wait.
      villager.StartRoutine(villager.Escape());
      EXPECT_TRUE(villager.enbaledEscape);
    } else {
      // Two level-ups bring the world beyond the cap of 2.
      scene.world->LevelUp();
      scene.world->LevelUp();
      // With the frame already run, this check comes at about 0.92 s and the next at about 1.12 s,
      // one on each side of the 1 s mark.
      scene.engine.RunSeconds(0.9);
      EXPECT_TRUE(people.activeSelf());
      scene.engine.RunSeconds(0.2);
    }
    EXPECT_FALSE(people.activeSelf())
        << (fled ? "a fled villager's figure is gone" : "hidden a second after start");
    task.fillDelay = 1;
    scene.Fill(task, 1);
    const auto reopened = scene.SecondsUntil([&] { return scene.IsOpen(task); }, 30);
    ASSERT_TRUE(reopened);
    EXPECT_NEAR(*reopened, 20, 2.0 / 60) << (fled ? "fled" : "capped");
  }
}

TEST_F(ReactionTimingTest, RewardsFanOutEvenlyAndCryingOnesFaceLikeTheVillager) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle, {0, 0, 10});
  PersonReaction& villager = MakeVillager(task);
  // A fractional max shows how the fan is divided: 360 / 2.5 gives steps of 144 degrees, and the
  // indices 0, 1 and 2 lie below 2.5, so three copies appear at 0, 144 and 288.
  villager.max = 2.5f;
  engine.RunFrames(1);
  // 400 steps are more than the circle needs at its default delay. The steps left over must not
  // pay again, which the count of three confirms.
  Fill(task, 400);
  const auto copies = ObjectPool::instance().CopiesOf(RewardTemplate());
  // Has to stop the test on a mismatch, because the loop below indexes the three angles by copy.
  ASSERT_EQ(copies.size(), 3u);
  const float angles[] = {0, 144, 288};
  for (size_t k = 0; k < copies.size(); ++k) {
    const engine::Quaternion expected = engine::math::AngleAxis(angles[k], engine::math::Up());
    EXPECT_LT(engine::math::Angle(copies[k]->transform().rotation(), expected), 0.01f) << k;
    const engine::Vector3 p = copies[k]->transform().position();
    // The copies scatter within 6 ± 2 in x and 10 ± 4 in z, where 6 is the villager's x and 10 the
    // task's z.
    EXPECT_GE(p.x, 4);
    EXPECT_LE(p.x, 8);
    EXPECT_EQ(p.y, 0);
    EXPECT_GE(p.z, 6);
    EXPECT_LE(p.z, 14);
  }

  villager.transform().SetEulerAngles({0, 70, 0});
  villager.max = 0;
  task.postReaction = Reaction::Cry;
  // The Idle reaction keeps the task closed for 20 s, so the second fill has an effect only after
  // that.
  engine.RunSeconds(21);
  Fill(task, 400);
  EXPECT_EQ(ObjectPool::instance().CopiesOf(RewardTemplate()).size(), 3u) << "max 0 gives nothing";
  EXPECT_TRUE(villager.animator->IsInState("Crying")) << "but still cries";
}

// The waits add up from the fill: at 0.3 s the meat has landed, at 0.85 s its pieces seek the
// player, and at 10.85 s, just after the reopening at 10.8 s, the grill is upright and the meat is
// back.
TEST_F(ReactionTimingTest, BbqTipsTheGrillFlingsTheMeatAndResetsItself) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  BBQ& bbq = MakeBbq(task);
  engine.RunFrames(1);
  task.fillDelay = 1;
  Fill(task, 1);
  EXPECT_FALSE(bbq.meatParent->gameObject().activeSelf());
  const auto meat = ObjectPool::instance().CopiesOf(*bbq.meatPrefab);
  ASSERT_EQ(meat.size(), 1u);
  auto* piece = meat[0]->transform().GetChild(0)->gameObject().GetComponent<ResourcesItem>();
  // The pieces must not seek the player while they are still being thrown, or two movements would
  // compete for them.
  EXPECT_FALSE(piece->isFind);
  engine.RunSeconds(0.3);
  EXPECT_LT(engine::math::Distance(meat[0]->transform().position(), {3, 0, 2}), 1e-4f);
  EXPECT_GT(engine::math::Angle(bbq.grill->rotation(), engine::Quaternion(1, 0, 0, 0)), 50);
  engine.RunSeconds(0.55);
  EXPECT_TRUE(piece->isFind) << "the pieces seek the player once the scene hands back";
  engine.RunSeconds(10);
  EXPECT_TRUE(bbq.meatParent->gameObject().activeSelf());
  // The comparison is exact, so the reset has to set the identity rotation itself and not merely
  // come close to it.
  EXPECT_EQ(bbq.grill->rotation(), engine::Quaternion(1, 0, 0, 0));
}

TEST_F(ReactionTimingTest, TrashBoxesFallAndStandUpAgain) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  TrashBox& trash = MakeTrashBox(task);
  // The turn makes the root's rotation differ from the identity, so copies that ignored it would
  // fail the check below.
  trash.transform().SetEulerAngles({0, 33, 0});
  engine.RunFrames(1);
  task.fillDelay = 1;
  Fill(task, 1);
  engine.RunSeconds(0.25);
  const auto rewards = ObjectPool::instance().CopiesOf(RewardTemplate());
  ASSERT_EQ(rewards.size(), 4u);
  for (auto* copy : rewards)
    EXPECT_LT(engine::math::Angle(copy->transform().rotation(), trash.transform().rotation()), 0.01f);
  // The fallen pose is compared in world space, although the root is turned by 33 degrees, while
  // the upright poses below are compared in local space.
  EXPECT_LT(engine::math::Angle(trash.trashboxes[0]->rotation(), engine::math::Euler(-4.5f, 178, -67)), 0.5f);
  // This ends about 10.75 s after the fill, past the reopening at 10.1 s.
  engine.RunSeconds(10.5);
  EXPECT_LT(engine::math::Angle(trash.trashboxes[0]->localRotation(), engine::math::Euler(0, 178, 0)), 0.01f);
  EXPECT_LT(engine::math::Angle(trash.police->localRotation(), engine::math::Euler(0, 90, 0)), 0.01f);
}

}  // namespace

namespace {

TEST_F(ReactionTimingTest, AnUnattendedFarmGivesNoNewFanWhileTheLastOneLiesUncollected) {
  auto& task = MakeTask<SubTask>("Task", Reaction::Idle);
  Farm& farm = MakeFarm(task);
  engine.RunFrames(1);
  task.fillDelay = 1;
  for (int round = 0; round < 3; ++round) {
    ASSERT_TRUE(SecondsUntil([&] { return IsOpen(task); }, 30)) << "round " << round;
    Fill(task, 1);
  }
  EXPECT_EQ(Rewards(), static_cast<size_t>(farm.max)) << "one fan, still lying there";

  for (engine::GameObject* copy : ObjectPool::instance().CopiesOf(RewardTemplate())) copy->SetActive(false);
  ASSERT_TRUE(SecondsUntil([&] { return IsOpen(task); }, 30));
  Fill(task, 1);
  size_t active = 0;
  for (engine::GameObject* copy : ObjectPool::instance().CopiesOf(RewardTemplate()))
    active += copy->activeSelf();
  EXPECT_EQ(active, static_cast<size_t>(farm.max)) << "collected: a new fan from the same pooled copies";
  EXPECT_EQ(Rewards(), static_cast<size_t>(farm.max));
  // One copy flung out of reach (onto a roof) no longer counts as lying in the spill: the next fill gives
  // a new fan, so the field never stops for good.
  engine::GameObject* flung = ObjectPool::instance().CopiesOf(RewardTemplate()).front();
  flung->transform().SetPosition(flung->transform().position() + engine::Vector3(0, 9, 0));
  ASSERT_TRUE(SecondsUntil([&] { return IsOpen(task); }, 30));
  Fill(task, 1);
  EXPECT_EQ(Rewards(), 2 * static_cast<size_t>(farm.max));
}

}  // namespace
