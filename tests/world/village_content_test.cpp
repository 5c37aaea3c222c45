// The village played to its end: the carrot patch pays carrots, the animal pens are bought with
// carried coins and produce, the upgrade boards take coins and make the player faster or stronger,
// the crate and rocks stay smashed, and the last house brings the completion screen. Everything that
// is bought here must survive a restart.
#include <gtest/gtest.h>

#include "animals/bear.h"
#include "platform/input/joystick.h"
#include "platform/scene/scene.h"
#include "platform/storage/key_value_store.h"
#include "platform/ui/slider.h"
#include "resources/resources_item.h"
#include "settings/localized_text.h"
#include "settings/player_settings.h"
#include "settings/text_table.h"
#include "village/disruption_object.h"
#include "village/player.h"
#include "village/upgrade_board.h"
#include "world/car.h"
#include "world/chunk.h"
#include "world/last_house_milestone.h"
#include "world/pen_production.h"
#include "world/purchase_animal.h"
#include "world/stage_view.h"
#include "world/village_completion.h"
#include "world/village_progress.h"
#include "world/village_session.h"
#include "world/village_texts.h"

namespace {

// Plays the whole village through a session that is started before each test. After a Restart the
// tests look their objects up again and do not go on using references from before it. Time passes
// only through the session's run calls.
class VillageContentTest : public testing::Test {
 protected:
  void SetUp() override { session.Start(); }

  engine::Scene& scene() { return session.engine().scene(); }
  // Looked up on each call, so it is also right after a restart.
  Player& player() { return *scene().FindObjectOfType<Player>(); }
  template <class T>
  T& Named(const std::string& path) {
    // Paths are written from the root object down, with slashes; a wrong one is reported by name.
    engine::GameObject* object = scene().Find(path);
    EXPECT_NE(object, nullptr) << path;
    return *object->GetComponent<T>();
  }
  // Puts the player at a point and lets it stand there for `seconds`.
  void StandAt(engine::Vector3 point, double seconds) {
    // The player is set down there directly and doesn't walk, so nothing on the way is touched.
    player().transform().SetPosition(point);
    session.RunSeconds(seconds);
  }
  engine::Vector3 Where(const std::string& path) { return scene().Find(path)->transform().position(); }
  // The coins the player carries, which pay for pens and boards; the world manager keeps a
  // separate counter.
  int Coins() { return session.inventory().GetResourcesAmount(CropType::Coin); }

  VillageSession session;
};

// The task needs the player to stand on it for a while; its rewards then spill out and must be
// walked over, hence the second stop three units to the south. No coins may be among them.
TEST_F(VillageContentTest, TheCarrotPatchPaysCarrots) {
  StandAt(Where("Animals/CarrotPatch/Task"), 8);
  StandAt(Where("Animals/CarrotPatch") + engine::Vector3(0, 0, -3), 4);  // among the spilled rewards
  EXPECT_GT(session.inventory().GetResourcesAmount(CropType::Carrot), 0);
  EXPECT_EQ(Coins(), 0);
}

TEST_F(VillageContentTest, APenIsBoughtWithCarriedCoinsStaysBoughtAndProduces) {
  PurchaseAnimal& pen = Named<PurchaseAnimal>("AnimalPens/SheepPen");
  const int price = pen.GetInitialPrice();
  session.Give(CropType::Coin, price + 3);
  // Allows a tenth of a second for each coin plus one second to spare, so a price of 20 would get
  // 3 seconds. The three extra coins must still be there afterwards.
  StandAt(Where("AnimalPens/SheepPen/Locked/Trigger"), price * 0.1 + 1.0);
  EXPECT_TRUE(pen.IsUnlocked());
  EXPECT_EQ(Coins(), 3);
  EXPECT_EQ(pen.priceText->text, "0");

  // The bought pen is open again and the other one still has its full price, so the state is kept
  // for each pen separately.
  session.Restart();
  PurchaseAnimal& again = Named<PurchaseAnimal>("AnimalPens/SheepPen");
  EXPECT_TRUE(again.IsUnlocked());
  EXPECT_FALSE(again.lockedElements->activeSelf());
  EXPECT_EQ(Named<PurchaseAnimal>("AnimalPens/CowPen").GetCurrentPrice(),
            Named<PurchaseAnimal>("AnimalPens/CowPen").GetInitialPrice());
  // Pens keep their price in the key-value store, so buying one leaves this list in the world
  // record empty.
  EXPECT_EQ(session.WorldJson()["purchasedAnimal"],
            engine::OrderedJson::array());  // the world file is as before

  PenProduction& production = Named<PenProduction>("AnimalPens/SheepPen");
  // The player waits away from the pen while three intervals pass. Half a second more makes sure
  // of the third product without reaching a fourth.
  StandAt({0, 0.05, -21}, production.intervalSeconds * 3 + 0.5);
  EXPECT_EQ(production.Waiting(), 3);
  // Standing at the drop point picks up what has gathered there.
  StandAt(production.dropPoint->position(), 3);
  EXPECT_EQ(production.Waiting(), 0);
  EXPECT_GE(session.inventory().GetResourcesAmount(CropType::Meat), 3);
}

// Four coins are paid in and the purse is then empty; the player stays on the trigger, but the
// price stops at four below the full one. That part payment also survives the restart.
TEST_F(VillageContentTest, APenKeepsAHalfPaidPriceAndIgnoresAnEmptyPurse) {
  PurchaseAnimal& pen = Named<PurchaseAnimal>("AnimalPens/CowPen");
  const int price = pen.GetInitialPrice();
  session.Give(CropType::Coin, 4);
  StandAt(Where("AnimalPens/CowPen/Locked/Trigger"), 2);
  EXPECT_EQ(pen.GetCurrentPrice(), price - 4);
  EXPECT_FALSE(pen.IsUnlocked());
  EXPECT_EQ(Coins(), 0);
  session.Restart();
  EXPECT_EQ(Named<PurchaseAnimal>("AnimalPens/CowPen").GetCurrentPrice(), price - 4);
}

// A new player's first coins go into land: the boards stay hidden and take nothing until some chunk
// is unlocked, then show and sell.
TEST_F(VillageContentTest, UpgradesOpenWithTheFirstChunkThenAreBoughtAppliedAndKept) {
  UpgradeBoard& speed = Named<UpgradeBoard>("Plaza/SpeedUpgrade");
  UpgradeBoard& power = Named<UpgradeBoard>("Plaza/PowerUpgrade");
  // Speed and power are noted before anything is bought, since the expected values are worked out
  // from them.
  const float baseSpeed = player().moveSpeed;
  const int basePower = player().power;
  const float faster = baseSpeed * (1 + speed.step);
  const engine::Vector3 start = player().transform().position();
  session.Give(CropType::Coin, 30);
  // Enough time for several payments if the board were open, so an untouched purse of 30 means
  // that it takes none.
  StandAt(Where("Plaza/PowerUpgrade/Locked/Trigger"), 0.5);
  EXPECT_FALSE(speed.IsOpen());
  EXPECT_FALSE(power.IsOpen());
  EXPECT_FALSE(scene().Find("Plaza/PowerUpgrade/Label")->activeInHierarchy());
  EXPECT_FALSE(scene().Find("Plaza/PowerUpgrade/Locked/Trigger")->activeInHierarchy());
  EXPECT_EQ(Coins(), 30) << "an upgrade took coins before any land was bought";
  EXPECT_EQ(power.GetCurrentPrice(), power.prices.at(0));

  Chunk* first = scene().FindObjectsOfType<Chunk>().front();
  // Pays the first chunk in its own kind of crop, with exactly the amount it still costs.
  session.Give(first->cropType, first->GetCurrentPrice());
  while (!first->IsUnlocked()) first->TryUnlock();
  StandAt(start, 2);  // away from the boards while the unlock's rewards land
  EXPECT_TRUE(speed.IsOpen());
  EXPECT_TRUE(power.IsOpen());
  EXPECT_TRUE(scene().Find("Plaza/SpeedUpgrade/Label")->activeInHierarchy());
  while (Coins() > 0) session.inventory().UseResources(CropType::Coin);
  // Two coins more than the first level costs. They go straight into the second level, whose price
  // is then two lower.
  session.Give(CropType::Coin, speed.prices.at(0) + 2);
  StandAt(Where("Plaza/SpeedUpgrade/Locked/Trigger"), speed.prices[0] * 0.1 + 1);
  EXPECT_EQ(speed.GetLevel(), 1);
  EXPECT_EQ(speed.GetCurrentPrice(), speed.prices.at(1) - 2) << "the next level is paid into at once";
  EXPECT_FLOAT_EQ(player().moveSpeed, faster);
  // The purse is empty by now, so the exact price must buy the level and leave nothing.
  session.Give(CropType::Coin, power.prices.at(0));
  StandAt(Where("Plaza/PowerUpgrade/Locked/Trigger"), power.prices[0] * 0.1 + 1);
  EXPECT_EQ(power.GetLevel(), 1);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(player().power, basePower + 1);
  // The label counts from one: with GetLevel at 1 it reads level 2, followed by the price of the
  // next level on a second line.
  EXPECT_EQ(power.text->text, Tr("upgrade.strikePower") + " " + TrFormat("upgrade.level", {{"level", "2"}}) +
                                  "\n" + std::to_string(power.prices.at(1)));

  // Level, part payment and both effects on the player must come back. The speed has to equal the
  // value after one step, so the upgrade is not applied twice.
  session.Restart();
  UpgradeBoard& kept = Named<UpgradeBoard>("Plaza/SpeedUpgrade");
  EXPECT_EQ(kept.GetLevel(), 1);
  EXPECT_EQ(kept.GetCurrentPrice(), kept.prices.at(1) - 2);
  EXPECT_FLOAT_EQ(player().moveSpeed, faster);
  EXPECT_EQ(player().power, basePower + 1);
}

// What a player reads on the boards, in both languages and after switching in the settings: each
// pen's sign names what it produces (the resource of its product), each upgrade board its upgrade.
TEST_F(VillageContentTest, PenSignsNameTheirProductAndBoardsFollowTheLanguage) {
  struct Pen {
    const char* path;
    CropType product;
  };
  const Pen pens[] = {{"AnimalPens/SheepPen", CropType::Meat}, {"AnimalPens/CowPen", CropType::Hamburger}};
  // Japanese comes twice, so that switching back is tested as well as switching away.
  for (Language language : {Language::Japanese, Language::English, Language::Japanese}) {
    SCOPED_TRACE(language == Language::Japanese ? "ja" : "en");
    PlayerSettings::Current().SetLanguage(language);
    for (const Pen& pen : pens) {
      // The expected name is checked against the product itself, so a sign can't agree with the
      // table while the pen produces something else.
      const ResourcesItem* product =
          Named<PenProduction>(pen.path).product->GetComponentInChildren<ResourcesItem>(true);
      ASSERT_NE(product, nullptr) << pen.path;
      EXPECT_EQ(product->currentCropType, pen.product) << pen.path;
      const std::string sign = Named<engine::TextLabel>(std::string(pen.path) + "/Product").text;
      // The name only has to occur in the sign, which may say more than that.
      EXPECT_NE(sign.find(Tr("resource." + CropTypeName(pen.product))), std::string::npos)
          << pen.path << ": " << sign;
    }
    for (auto [path, name] : {std::pair{"Plaza/SpeedUpgrade", "upgrade.moveSpeed"},
                              std::pair{"Plaza/PowerUpgrade", "upgrade.strikePower"}}) {
      const UpgradeBoard& board = Named<UpgradeBoard>(path);
      // Nothing has been bought, so the label shows level 1 with the first price.
      EXPECT_EQ(board.text->text, Tr(name) + " " + TrFormat("upgrade.level", {{"level", "1"}}) + "\n" +
                                      std::to_string(board.prices.at(0)))
          << path;
    }
  }
}

// The house starts with 10 hit points and three strikes of 2 leave 4. A strike of 9 would bring it
// down, but without the experience for the level it is held at 1.
TEST_F(VillageContentTest, AStrongStrikeStopsAtOneHitPointWhileTheExperienceIsShort) {
  House& house = *session.areas()[0]->GetHouse();
  house.TryAttackHouse(2);
  house.TryAttackHouse(2);
  house.TryAttackHouse(2);  // 4 left
  house.TryAttackHouse(9);
  EXPECT_EQ(house.GetCurrentHp(), 1);
  EXPECT_EQ(session.manager().GetExp(), 0) << "no completing gain";
}

TEST_F(VillageContentTest, TheCrateAndRocksStaySmashedAcrossRestarts) {
  // The player first stands in front of the crate and then on it, so that it comes into contact
  // with the crate during the run.
  StandAt(Where("Plaza/Crate") + engine::Vector3(0, 0, -1.5), 0.5);
  StandAt(Where("Plaza/Crate"), 2);
  EXPECT_FALSE(Named<DisruptionObject>("Plaza/Crate").currentObject->activeSelf());
  const int exp = session.manager().GetExp();
  EXPECT_GT(exp, 0);
  session.RunSeconds(12);  // a plain obstacle would have grown back by now
  EXPECT_FALSE(Named<DisruptionObject>("Plaza/Crate").currentObject->activeSelf());

  session.Restart();
  DisruptionObject& crate = Named<DisruptionObject>("Plaza/Crate");
  EXPECT_FALSE(crate.currentObject->activeSelf());
  // The rock was not touched and must still stand, which shows that each object remembers its own
  // state.
  EXPECT_TRUE(Named<DisruptionObject>("Plaza/Rock1").currentObject->activeSelf());
  StandAt(Where("Plaza/Crate") + engine::Vector3(0, 0, -1.5), 0.5);
  StandAt(Where("Plaza/Crate"), 2);
  // Going through the same steps after the restart must leave the experience as it was when the
  // crate broke.
  EXPECT_EQ(session.manager().GetExp(), exp) << "a smashed crate gives nothing again";
}

// A record where the first house is down to `hp` and the level's experience is there.
void StartWithFirstHouseAt(VillageSession& session, int hp) {
  // A first start supplies a complete record, of which only two values are changed.
  session.Start();
  engine::OrderedJson record = session.WorldJson();
  record["houseHp"][0] = hp;
  // With this experience the finishing strike is not held back at one hit point.
  record["exp"] = session.manager().GetCurrentLevelMaxExpSO();
  // The session is stopped before the edited record is written, so that none of its own saves can
  // replace it.
  session.Stop();
  session.folder().Write("worldData.txt", record.dump());
  session.Start();
}

TEST_F(VillageContentTest, ThePlayerWalkingUpToTheDoorStrikesAHouseTheBearStandsBy) {
  StartWithFirstHouseAt(session, 2);
  Bear& bear = *scene().FindObjectOfType<Bear>();
  House& house = *session.areas()[0]->GetHouse();
  session.RunSeconds(15);  // the bear has come and stands by
  ASSERT_EQ(bear.currentState, Bear::State::Attack);
  // The point lies six units out on the door's side, against the house's forward direction;
  // walking along forward leads to the door.
  const engine::Vector3 door = house.transform().position() - house.transform().forward() * 6.0f;
  player().transform().SetPosition(door + engine::Vector3(0, 0.05f, 0));
  // Gives up after 240 frames, or as soon as the house is down. At 0.06 a frame that is up to 14.4
  // units, far more than the six to the house.
  for (int frame = 0; frame < 60 * 4 && house.GetCurrentHp() > 0; ++frame) {
    player().characterController->Move(house.transform().forward() * 0.06f);  // straight at the door
    session.RunFrames(1);
  }
  EXPECT_EQ(house.GetCurrentHp(), 0);
  // Only the part of the distance along the house's right axis counts, and its sign is dropped:
  // the bear may stand on either side, but more than 2.5 from the middle.
  const engine::Vector3 aside = bear.transform().position() - house.transform().position();
  EXPECT_GT(std::abs(glm::dot(aside, house.transform().right())), 2.5f) << "the bear left the doorway";
}

TEST_F(VillageContentTest, TheDrawnStrikeZoneIsWhereStrikesReach) {
  StartWithFirstHouseAt(session, 10);
  House& house = *session.areas()[0]->GetHouse();
  const engine::Vector3 front =
      scene().Find("Stage/Area1/Unlocked/House/Standing/StrikeZone/Front")->transform().position();
  // Just inside the drawn line the player's body overlaps it and strikes land; a body's width
  // further out nothing happens.
  const float reach = player().characterController->radius;
  // Distances are measured from the drawn line outwards to the player's centre. At the radius less
  // 0.15 the body still overlaps the line; at the radius plus 0.25 there is a gap of a quarter
  // unit.
  const std::vector<std::pair<float, bool>> table{{reach - 0.15f, true}, {reach + 0.25f, false}};
  for (const auto& [out, strikes] : table) {
    // Read anew for each row, so the damage from the first position does not count for the second.
    const int before = house.GetCurrentHp();
    StandAt(front - house.transform().forward() * out + engine::Vector3(0, 0.05f, 0), 3);
    EXPECT_EQ(house.GetCurrentHp() < before, strikes) << out;
  }
}

TEST_F(VillageContentTest, WallsStopThePlayerExceptAtTheGapWhereThePathCrosses) {
  // Area1's back wall at z = -6, its gap in the middle.
  struct Walk {
    float x;
    bool through;
  };
  // One walk goes through the gap at x = 0, and one on each side of it must be stopped.
  for (const Walk walk : {Walk{0, true}, Walk{-3.5f, false}, Walk{4, false}}) {
    player().transform().SetPosition({walk.x, 0.05f, -8.5f});
    session.RunFrames(2);
    // 90 frames of 0.08 make 7.2 units, which would carry a free player from z = -8.5 to about
    // -1.3. Ending beyond -5.5 therefore means having passed the wall.
    for (int frame = 0; frame < 90; ++frame) {
      player().characterController->Move({0, 0, 0.08f});
      session.RunFrames(1);
    }
    const engine::Vector3 at = player().transform().position();
    EXPECT_EQ(at.z > -5.5f, walk.through) << walk.x;
    EXPECT_LT(at.y, 0.5f) << "never on top of the wall";
  }
}

TEST_F(VillageContentTest, AfterTheHouseFallsOnlyTheBoardPaysThere) {
  StartWithFirstHouseAt(session, 2);
  House& house = *session.areas()[0]->GetHouse();
  house.TryAttackHouse(2);
  // Gives the fall of the house time to finish and the rebuild's model time to appear; the price
  // board is part of that model.
  session.RunSeconds(12);
  CraftTask& craft = *session.areas()[0]->craftTask;
  ASSERT_TRUE(craft.model->activeSelf());
  EXPECT_FALSE(scene().Find("Stage/Area1/Unlocked/House/Standing")->activeInHierarchy())
      << "the strike zone went with the house";
  session.Give(craft.cropType, 4);
  StandAt(scene().Find("Stage/Area1/Unlocked/Craft/Model/PriceBoard")->transform().position() +
              engine::Vector3(0, 0.05f, 0),
          1);
  // The four items given are all paid into the first step, and only by standing at the board.
  EXPECT_EQ(craft.GetCurrentResource(), craft.steps[0].initialResource - 4);
}

TEST_F(VillageContentTest, TheLandsEdgeHoldsThePlayer) {
  for (const engine::Vector3 push : {engine::Vector3(0, 0, -0.1f), engine::Vector3(0.1f, 0, 0)}) {
    player().transform().SetPosition({0, 0.05f, -21});
    // 720 pushes of 0.1 add up to 72 units, far past both limits if nothing held the player. The
    // height is checked as well, because a player who fell off the edge might still be within
    // them.
    for (int frame = 0; frame < 60 * 12; ++frame) {
      player().characterController->Move(push);
      session.RunFrames(1);
    }
    const engine::Vector3 at = player().transform().position();
    EXPECT_GT(at.z, -34) << "south";
    EXPECT_LT(at.x, 46) << "east";
    EXPECT_GT(at.y, -1) << "on the land";
  }
}

TEST_F(VillageContentTest, TheCarWaitsForThePlayerOnTheRoad) {
  Car& car = *scene().FindObjectOfType<Car>();
  StandAt({-12, 0.05f, -21}, 0.1);
  // Checked once a second and not just at the end: a car that drove through the player and jumped
  // back to its start would otherwise go unnoticed.
  for (int second = 0; second < 8; ++second) {
    session.RunSeconds(1);
    EXPECT_LT(car.car->position().x, -12 - 1.2f) << "never through the player";
  }
  EXPECT_TRUE(car.IsWaiting());
}

// A village finished but for what `Left` names: the last house (2 hit points), the last chunk (1
// hamburger owed), the last rebuild's last step (1 coin owed) or the cow pen (1 coin owed).
struct Left {
  // With no flag set the village is finished; each flag leaves exactly one thing to do.
  bool house = false, chunk = false, craft = false, pen = false;
};

// The inherited start is switched off, because Prepare has to write the saved state before the
// session that is tested begins.
class VillageEndingTest : public VillageContentTest {
 protected:
  void SetUp() override {}

  // Starts once to get a full record and the names of the pens, stops, writes the nearly finished
  // state and starts again. References into the scene from before this call must not be used after
  // it.
  void Prepare(Left left) {
    session.Start();
    engine::OrderedJson record = session.WorldJson();
    const std::vector<Area*> areas = session.areas();
    const int houses = static_cast<int>(record["houseHp"].size());
    // No hit points means the house is down. Only the last one can be left with 2, which is one
    // strike of 2.
    for (int i = 0; i < houses; ++i) record["houseHp"][i] = left.house && i + 1 == houses ? 2 : 0;
    for (auto& price : record["chunkPrices"]) price = 0;
    if (left.chunk) record["chunkPrices"][record["chunkPrices"].size() - 1] = 1;
    for (size_t i = 0; i < areas.size(); ++i) {
      // A current step equal to the number of steps marks a finished rebuild. The unfinished one
      // stands on its last step, steps - 1, with one item owed.
      const int steps = areas[i]->craftTask->StepCount();
      const bool last = left.craft && i + 1 == areas.size();
      record["craftTask"][i] = {{"initialResource", last ? 1 : 0}, {"currentStep", last ? steps - 1 : steps}};
    }
    record["level"] = houses;
    record["exp"] = 5000;
    std::vector<std::string> pens;
    // The paths are copied while the scene still exists; they are needed after the stop to build
    // the storage keys.
    for (PurchaseAnimal* pen : scene().FindObjectsOfType<PurchaseAnimal>())
      pens.push_back(pen->gameObject().path());
    session.Stop();
    session.folder().Write("worldData.txt", record.dump());
    // Pens are not in the world record, so their prices go into the key-value store, 0 for bought.
    // They must be there before the second start, which reads them.
    for (const std::string& pen : pens)
      engine::KeyValueStore::Default().SetInt("PurchaseAnimal." + pen + ".price",
                                              left.pen && pen == pens.back() ? 1 : 0);
    session.Start();
    session.RunFrames(2);
  }
  VillageCompletion& completion() { return *scene().FindObjectOfType<VillageCompletion>(); }
  LastHouseMilestone& milestone() { return *scene().FindObjectOfType<LastHouseMilestone>(); }
  StageView& view() { return *scene().FindObjectOfType<StageView>(); }
  // The last chunk of the session is the one behind the last entry of chunkPrices, which Prepare
  // leaves at 1.
  Chunk& LastChunk() { return *session.chunks().back(); }
  // From the last purchase to the card: the delay, the sweep and the celebration.
  double EndingSeconds() {
    // Uses the component's own times, so the tests still wait long enough when these are changed;
    // half a second is added to spare.
    return completion().showDelaySeconds + completion().sweepSeconds + completion().celebrateSeconds + 0.5;
  }
};

// The village counts as complete only when nothing of the four kinds is left, while the test for
// the houses looks at the houses alone.
TEST_F(VillageEndingTest, CompleteMeansEveryHouseChunkRebuildAndPen) {
  struct Case {
    const char* what;
    Left left;
    bool complete;
  };
  const Case cases[] = {
      {"everything done", {}, true},
      {"the last house standing", {.house = true}, false},
      {"one chunk unpaid", {.chunk = true}, false},
      {"the last rebuild one step short", {.craft = true}, false},
      {"one pen not bought", {.pen = true}, false},
      {"everything but houses", {.chunk = true, .craft = true, .pen = true}, false},
  };
  for (const Case& c : cases) {
    Prepare(c.left);
    const VillageProgress progress = VillageProgress::Count(scene());
    EXPECT_EQ(progress.Complete(), c.complete) << c.what;
    EXPECT_EQ(progress.AllHousesDown(), !c.left.house) << c.what;
    // The flags are added up as 0 or 1: the last case leaves three things open, so the four counts
    // must come to 3.
    EXPECT_EQ(progress.ChunksLeft() + progress.CraftsLeft() + progress.PensLeft() + progress.HousesLeft(),
              c.left.house + c.left.chunk + c.left.craft + c.left.pen)
        << c.what;
    session.RunSeconds(EndingSeconds());
    EXPECT_EQ(completion().IsShowing(), c.complete)
        << c.what << ": a village complete at start shows its card once";
  }
}

TEST_F(VillageEndingTest, TheLastHouseIsAMilestoneAndTheEndingComesAfterEverything) {
  Prepare({.house = true, .chunk = true});
  EXPECT_EQ(view().textExp->text, "MAX");
  session.areas().back()->GetHouse()->TryAttackHouse(2);
  session.RunSeconds(1);
  EXPECT_TRUE(milestone().BannerShowing());
  ASSERT_TRUE(milestone().stillToDo->gameObject().activeSelf());
  EXPECT_EQ(milestone().stillToDo->text, VillageTexts::StillToDo(1, 0, 0));
  // Longer than a whole ending takes, so a card wrongly set off by the last house would have shown
  // by now.
  session.RunSeconds(EndingSeconds() + 5);
  EXPECT_FALSE(completion().IsShowing()) << "never at the last house";
  EXPECT_EQ(completion().phase(), VillageCompletion::Phase::Playing);
  EXPECT_FALSE(completion().CompletedAt());

  // The one hamburger is exactly what the last chunk still costs, so this single payment completes
  // the village.
  session.Give(CropType::Hamburger, 1);
  LastChunk().TryUnlock();
  session.RunFrames(2);
  // The value is optional and still empty before the last purchase, so it is checked before it is
  // read.
  ASSERT_TRUE(completion().CompletedAt());
  EXPECT_NEAR(*completion().CompletedAt(), completion().PlaySeconds(), 0.1);
  // One second into the sweep: the delay is over, the reminder is gone, and the card must not be
  // up yet.
  session.RunSeconds(completion().showDelaySeconds + 1);
  EXPECT_FALSE(milestone().stillToDo->gameObject().activeSelf());
  EXPECT_EQ(completion().phase(), VillageCompletion::Phase::Sweep);
  EXPECT_GT(completion().sweepCamera->priority, 100) << "the camera sweeps the village";
  EXPECT_FALSE(completion().IsShowing());
  session.RunSeconds(EndingSeconds());
  ASSERT_TRUE(completion().IsShowing());
  const std::string summary = completion().summaryText->text;
  // Finished and total numbers must be equal for each of the three counts in the summary.
  for (const char* full : {"6/6", "8/8", "2/2"}) EXPECT_NE(summary.find(full), std::string::npos) << summary;
  EXPECT_FALSE(scene().FindObjectOfType<engine::Joystick>()->enabled()) << "the card holds the joystick";

  // Closing the card gives the joystick back, and the restart that follows must not bring the card
  // up again.
  completion().Dismiss();
  EXPECT_FALSE(completion().IsShowing());
  EXPECT_TRUE(scene().FindObjectOfType<engine::Joystick>()->enabled());
  session.Restart();
  session.RunSeconds(EndingSeconds());
  EXPECT_FALSE(completion().IsShowing()) << "shown once";
}

TEST_F(VillageEndingTest, AnEndingCutShortByClosingShowsAtTheNextStart) {
  Prepare({.chunk = true});
  session.Give(CropType::Hamburger, 1);
  LastChunk().TryUnlock();
  session.RunFrames(2);
  ASSERT_TRUE(completion().CompletedAt());
  // Turned into text before the restart, so it doesn't depend on the component of the ended run.
  const std::string completedAt = VillageCompletion::FormatPlayTime(*completion().CompletedAt());
  // Stops the ending partway: the village is complete, but the card has not been shown, so the
  // next start has to make up for it.
  session.RunSeconds(2);
  EXPECT_FALSE(completion().IsShowing());
  session.Restart();
  session.RunSeconds(EndingSeconds());
  ASSERT_TRUE(completion().IsShowing());
  const std::string now = VillageCompletion::FormatPlayTime(completion().PlaySeconds());
  // The text has whole seconds only. If both times read the same, the check below could not tell
  // which of them the card uses.
  ASSERT_NE(now, completedAt) << "the run must play on past the completion second";
  EXPECT_NE(completion().summaryText->text.find(completedAt), std::string::npos)
      << "the card names the completion second, not the play time at the next start: "
      << completion().summaryText->text;
}

// Parts of a second are dropped, so 59.9 reads 0:59. From 3600 on the hours come in front and the
// minutes get two digits: 7384 is 2 hours, 3 minutes and 4 seconds, or 2:03:04.
TEST(VillageCompletionText, PlayTimeReadsAsMinutesOrHours) {
  const std::vector<std::pair<double, std::string>> table{
      {0, "0:00"}, {59.9, "0:59"}, {61, "1:01"}, {3599, "59:59"}, {3600, "1:00:00"}, {7384, "2:03:04"}};
  for (const auto& [seconds, text] : table) EXPECT_EQ(VillageCompletion::FormatPlayTime(seconds), text);
}

}  // namespace
