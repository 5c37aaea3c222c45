// Crop fields and tiles: nearest-tile choice, the three steps, the field's counters and callbacks,
// the tile colour and the crop's growth and removal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "resources/crop_field.h"
#include "resources/crop_field_planter.h"
#include "resources/inventory_manager.h"
#include "support/temp_data_folder.h"

namespace {

using engine::Vector3;

// Runs crop fields with a few hand-placed tiles in an engine and checks tile states, the field's
// counters and its announcements. The fixture builds a crop template in the asset scene and a
// CropData pointing at it, subscribes to the static field and tile events and tallies what they
// report. Tests take a started field from MakeField, drive it with lists of landing positions or
// with the calls that treat all tiles at once, and advance engine time where colour, growth or
// regrowth matters.
class CropFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The crop template: a visible part at scale 0.2 and a harvest burst.
    auto& cropTemplate = engine.assetScene().CreateGameObject("CabbageCrop");
    cropTemplateObject = &cropTemplate;
    auto& crop = cropTemplate.AddComponent<Crop>();
    auto& visible = engine.assetScene().CreateGameObject("Model", &cropTemplate.transform());
    visible.transform().SetLocalScale(Vector3(0.2f));
    crop.cropRenderer.Reset(&visible.transform());
    auto& burst = engine.assetScene().CreateGameObject("Burst", &cropTemplate.transform());
    crop.particle.Reset(&burst.AddComponent<engine::ParticleSystem>());

    auto& dataObject = engine.scene().CreateGameObject("CabbageData");
    data = &dataObject.AddComponent<CropData>();
    data->cropType = CropType::Cabbage;
    data->cropPrefab.Reset(&cropTemplate);

    // These events are static and outlive the test, so the tokens are kept for TearDown to remove
    // the handlers.
    fieldsSown = CropField::OnFullySown.Add([this](CropField*) { ++sown; });
    fieldsWatered = CropField::OnFullyWaterd.Add([this](CropField*) { ++watered; });
    fieldsHarvested = CropField::OnFullyHarvest.Add([this](CropField*) { ++harvested; });
    harvests = CropTile::OnCropHarvested.Add([this](CropType type) { kinds.push_back(type); });
  }
  void TearDown() override {
    // The handlers capture this fixture; left in place, they would be called by a later test after
    // it is gone.
    CropField::OnFullySown.Remove(fieldsSown);
    CropField::OnFullyWaterd.Remove(fieldsWatered);
    CropField::OnFullyHarvest.Remove(fieldsHarvested);
    CropTile::OnCropHarvested.Remove(harvests);
  }

  // A field whose tiles sit at the given positions, in child order; started.
  CropField& MakeField(const std::vector<Vector3>& tilePositions) {
    auto& fieldObject = engine.scene().CreateGameObject("Field");
    auto& field = fieldObject.AddComponent<CropField>();
    field.cropData.Reset(data);
    auto& tiles = engine.scene().CreateGameObject("Tiles", &fieldObject.transform());
    field.tilesParent.Reset(&tiles.transform());
    for (size_t i = 0; i < tilePositions.size(); ++i) {
      auto& tileObject = engine.scene().CreateGameObject("Tile" + std::to_string(i), &tiles.transform());
      tileObject.transform().SetPosition(tilePositions[i]);
      auto& tile = tileObject.AddComponent<CropTile>();
      tile.tileRenderer.Reset(&tileObject.AddComponent<engine::MeshRenderer>());
      // The tile is its own crop parent, so a sown crop becomes its direct child.
      tile.cropParent.Reset(&tileObject.transform());
    }
    // The references and tiles must be in place before this frame, which starts the components.
    // The helper does not fill cropTiles itself, the list that TileOf and States read.
    engine.RunFrames(1);
    return field;
  }
  static CropTile& TileOf(CropField& field, int index) { return *field.cropTiles[index].get(); }
  static std::vector<TileFieldState> States(const CropField& field) {
    std::vector<TileFieldState> states;
    for (const auto& tile : field.cropTiles) states.push_back(tile->tileFieldState);
    return states;
  }

  engine::Engine engine;
  // Lets a test extend the template before anything is sown: a collider added here is found on the
  // crops as well.
  engine::GameObject* cropTemplateObject = nullptr;
  CropData* data = nullptr;
  int sown = 0, watered = 0, harvested = 0;
  // One entry for each harvested crop that a tile announces, in order.
  std::vector<CropType> kinds;
  engine::Multicast<CropField*>::Token fieldsSown = 0, fieldsWatered = 0, fieldsHarvested = 0;
  engine::Multicast<CropType>::Token harvests = 0;
};

using S = TileFieldState;

TEST_F(CropFieldTest, NearestTileIsStrictlyNearestWithTiesToTheEarlierChild) {
  CropField& field = MakeField({{-1, 0, 0}, {1, 0, 0}, {0, 0, 3}});
  struct Case {
    Vector3 landing;
    int expected;  // -1: no tile
  };
  // The origin is 1 away from tiles 0 and 1, and the earlier wins. At x 0.2 the distances are 1.2
  // and 0.8, so tile 1 is chosen. The last two landings are 5000.5 and 4999.9 from tile 2: the
  // search has a limit between the two, and beyond it no tile is returned.
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0.2f, 0, 0}, 1}, Case{{0, 5, 3}, 2},
                        Case{{0, 0, 5003.5f}, -1}, Case{{0, 0, 5002.9f}, 2}}) {
    CropTile* nearest = field.NearestTile(c.landing);
    EXPECT_EQ(nearest, c.expected < 0 ? nullptr : &TileOf(field, c.expected))
        << engine::math::ToString(c.landing);
  }
}

TEST_F(CropFieldTest, SeedsSowAnEmptyTileOnceAndLogItsName) {
  CropField& field = MakeField({{0, 0, 0}, {2, 0, 0}});
  engine::LogCapture log;
  // The first landing sows tile 0. The second is also nearest to tile 0, finds it sown and changes
  // nothing, and the third is too far from either tile.
  field.SeedCollidedCallback({{0.1f, 0, 0}, {-0.1f, 0, 0}, {0, 0, 9000}});
  EXPECT_EQ(States(field), (std::vector<S>{S::Sown, S::Empty}));
  EXPECT_EQ(field.tilesSown, 1);
  EXPECT_EQ(log.Count("Tile0"), 1);
  ASSERT_TRUE(TileOf(field, 0).crop);
  EXPECT_EQ(TileOf(field, 0).crop->transform().parent(), &TileOf(field, 0).transform());
  EXPECT_EQ(TileOf(field, 0).crop->transform().position(), Vector3(0, 0, 0));
}

TEST_F(CropFieldTest, WaterReachesOnlySownTiles) {
  CropField& field = MakeField({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  field.SeedCollidedCallback({{0, 0, 0}, {2, 0, 0}});
  field.WaterCollidedCallback({{2, 0, 0}});
  // Only tile 0 is still sown here, so the count goes from 1 to 2, though three landings are
  // passed in.
  field.WaterCollidedCallback({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});  // watered and empty tiles stay
  EXPECT_EQ(States(field), (std::vector<S>{S::Watered, S::Watered, S::Empty}));
  EXPECT_EQ(field.tilesWatered, 2);
}

TEST_F(CropFieldTest, SphereHarvestsSownAndWateredTilesStrictlyInsideItsRadius) {
  CropField& field = MakeField({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1.5f}});
  field.InstantlySowTiles();
  field.WaterCollidedCallback({{1, 0, 0}});
  auto& sphere = engine.scene().CreateGameObject("Sphere");
  // The x scale is used as the radius itself, not as a diameter. With 1.5 the tiles at distance 0
  // and 1 are taken and the one at 2 is not; if the 9 counted, all four would go.
  sphere.transform().SetLocalScale({1.5f, 9, 9});  // only x counts
  field.Harvest(sphere.transform());
  EXPECT_EQ(States(field), (std::vector<S>{S::Empty, S::Empty, S::Sown, S::Sown}))
      << "the tile 1.5 away is on the border and stays";
  EXPECT_EQ(kinds, (std::vector<CropType>{CropType::Cabbage, CropType::Cabbage}));
}

TEST_F(CropFieldTest, FieldAnnouncesEachFullStepOnceUntilAFullHarvestResetsIt) {
  CropField& field = MakeField({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  // Three of four tiles, one short of a full field, so neither the announcement nor the state may
  // change yet.
  field.SeedCollidedCallback({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(sown, 0);
  EXPECT_EQ(field.GetState(), "Empty");
  field.SeedCollidedCallback({{6, 0, 0}});
  EXPECT_EQ(sown, 1);
  EXPECT_EQ(field.GetState(), "Sown");
  // The call adds all four tiles to the count although they are sown already, giving 4 + 4 = 8,
  // and going past 4 must not announce a second time.
  field.InstantlySowTiles();  // pushes the count past the tile count
  EXPECT_EQ(field.tilesSown, 8);
  EXPECT_EQ(sown, 1);

  field.InstantlyWaterTiles();
  EXPECT_EQ(watered, 1);
  EXPECT_EQ(field.GetState(), "Watered");
  field.HarvestCollidedCallback({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  EXPECT_EQ(harvested, 0);
  field.HarvestCollidedCallback({{6, 0, 0}, {6, 0, 0}});  // the second lands on an emptied tile
  EXPECT_EQ(harvested, 1);
  EXPECT_EQ(field.GetState(), "Empty");
  // The fourth harvest clears all three counters, including the 8 from above. The repeated landing
  // comes after that reset and must not leave tilesHarvested at 1.
  EXPECT_EQ(field.tilesSown + field.tilesWatered + field.tilesHarvested, 0);
  // One per tile; the landing on the emptied tile added none.
  EXPECT_EQ(kinds.size(), 4u);

  field.SeedCollidedCallback({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}});
  EXPECT_EQ(sown, 2) << "counting starts again after the full harvest";
}

TEST_F(CropFieldTest, WateredTileDarkensTowardItsColourAndHarvestTurnsItPlain) {
  CropField& field = MakeField({{0, 0, 0}});
  CropTile& tile = TileOf(field, 0);
  // A reference to the renderer's material, so each later read sees the colour of that moment.
  const engine::Material& ground = tile.tileRenderer->GetMaterial();
  field.InstantlySowTiles();
  field.InstantlyWaterTiles();
  // The change takes one second and runs from 1 to 0.3, so half way it stands at 1 - 0.7 * 0.5 =
  // 0.65. The tolerance allows for the frame steps.
  engine.RunSeconds(0.5);
  EXPECT_NEAR(ground.GetColor().r, 0.65f, 0.03f) << "half way from white to 0.3";
  engine.RunSeconds(1);
  EXPECT_LT(ground.GetColor().r, 0.32f);
  EXPECT_GT(ground.GetColor().r, 0.3f) << "the last colour written is one frame short of the target";
  EXPECT_GT(ground.GetColor().a, 0.3f);
  const engine::Color settled = ground.GetColor();
  // Once the change has ended, nothing may write the colour again.
  engine.RunSeconds(1);
  EXPECT_EQ(ground.GetColor(), settled);

  field.InstantharvestTiles();
  engine.RunFrames(1);
  EXPECT_EQ(ground.GetColor(), engine::Color::White()) << "towards white the colour is white throughout";
}

TEST_F(CropFieldTest, CropGrowsWhenWateredAndIsRemovedAfterHarvestLeavingItsBurstPlaying) {
  CropField& field = MakeField({{0, 0, 0}});
  field.InstantlySowTiles();
  // A Ref tests false once its object is destroyed, so the crop's end can be checked below, where
  // a raw pointer would dangle.
  engine::Ref<Crop> crop = TileOf(field, 0).crop;
  ASSERT_TRUE(crop);
  engine::Transform& visible = *crop->cropRenderer.get();
  EXPECT_EQ(visible.localScale(), Vector3(0.2f));
  field.InstantlyWaterTiles();
  // Growth from 0.2 to full size takes one second; the extra 0.05 lets the last frame land on
  // exactly 1.
  engine.RunSeconds(1.05);
  EXPECT_EQ(visible.localScale(), Vector3(1));

  engine::Ref<engine::ParticleSystem> burst = crop->particle;
  field.InstantharvestTiles();
  // The burst has to leave the crop at harvest, because as its child it would be destroyed
  // together with it.
  EXPECT_EQ(burst->transform().parent(), nullptr);
  EXPECT_TRUE(burst->isPlaying());
  // Half a second in, the crop is still shrinking; the next step brings the total to 1.1 seconds,
  // past its end.
  engine.RunSeconds(0.5);
  EXPECT_TRUE(crop);
  engine.RunSeconds(0.6);
  EXPECT_FALSE(crop) << "the crop is destroyed when it has shrunk away";
}

TEST_F(CropFieldTest, HarvestingANeverSownTileAnnouncesNothing) {
  CropField& field = MakeField({{0, 0, 0}, {1, 0, 0}});
  // All tiles are counted whatever their state, so the field's harvest event fires once, while no
  // tile reports a crop.
  field.InstantharvestTiles();
  EXPECT_TRUE(kinds.empty());
  EXPECT_EQ(harvested, 1);
}

TEST_F(CropFieldTest, FullHarvestOfSixCabbageTilesAddsSixCabbagesToTheInventory) {
  TempDataFolder folder;
  // Created before MakeField, whose single frame then starts the inventory too, ahead of the
  // harvest it has to count.
  auto& inventory = engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
  CropField& field = MakeField({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}});
  field.InstantlySowTiles();
  field.InstantlyWaterTiles();
  field.InstantharvestTiles();
  EXPECT_EQ(inventory.GetResourcesAmount(CropType::Cabbage), 6);
  EXPECT_EQ(kinds, std::vector<CropType>(6, CropType::Cabbage));
}

TEST_F(CropFieldTest, PlanterRegrowsATakenCropWithoutAnnouncingOrCountingAgain) {
  // Crops can be taken by touch, as the carried stack does: their collider is a trigger.
  cropTemplateObject->AddComponent<engine::BoxCollider>().isTrigger = true;
  CropField& field = MakeField({{0, 0, 0}, {2, 0, 0}});
  auto& planter = field.gameObject().AddComponent<CropFieldPlanter>();
  planter.regrowSeconds = 2;
  planter.ripenSeconds = 1;
  // The planter sows and waters the field without any call from the test, and the crops need one
  // second to reach full size.
  engine.RunSeconds(1.1);
  ASSERT_EQ(States(field), (std::vector<S>{S::Watered, S::Watered}));
  ASSERT_EQ(TileOf(field, 0).crop->cropRenderer->localScale(), Vector3(1));

  engine::Ref<Crop> taken = TileOf(field, 0).crop;
  // Stands in for a crop being taken: the object stays on the tile but is inactive, which the
  // planter must notice.
  taken->gameObject().SetActive(false);
  engine.RunSeconds(1.9);
  EXPECT_EQ(TileOf(field, 0).crop.get(), taken.get()) << "nothing grows before regrowSeconds";

  // Brings the time since the crop was taken to 2.1 seconds, just past regrowSeconds.
  engine.RunSeconds(0.2);
  EXPECT_FALSE(taken) << "the taken crop is cleared away";
  Crop* seedling = TileOf(field, 0).crop.get();
  ASSERT_NE(seedling, nullptr);
  EXPECT_EQ(TileOf(field, 0).tileFieldState, S::Sown);
  EXPECT_EQ(seedling->cropRenderer->localScale(), Vector3(0.2f));
  EXPECT_FALSE(seedling->gameObject().GetComponent<engine::BoxCollider>()->enabled())
      << "a seedling cannot be taken";

  // Covers 1 second of ripenSeconds, after which the tile is watered, and 1 second of growth to
  // full size.
  engine.RunSeconds(2.1);
  EXPECT_EQ(TileOf(field, 0).tileFieldState, S::Watered);
  EXPECT_EQ(seedling->cropRenderer->localScale(), Vector3(1));
  EXPECT_TRUE(seedling->gameObject().GetComponent<engine::BoxCollider>()->enabled());
  EXPECT_EQ(TileOf(field, 1).crop->gameObject().activeSelf(), true) << "the untouched tile kept its crop";
  EXPECT_TRUE(kinds.empty());
  // This one came from the first planting; the regrown tile must not fire the event again.
  EXPECT_EQ(watered, 1);
  // Sowing the tile anew would make this 3 if the planter went through the field's normal
  // counting.
  EXPECT_EQ(field.tilesSown, 2);
  EXPECT_EQ(field.tilesWatered, 2);
}

TEST_F(CropFieldTest, PlanterWithoutRegrowLeavesATakenCropGone) {
  CropField& field = MakeField({{0, 0, 0}});
  auto& planter = field.gameObject().AddComponent<CropFieldPlanter>();
  // Set before the planter's first frame, so it never runs with regrowth on.
  planter.regrow = false;
  engine.RunSeconds(0.1);
  TileOf(field, 0).crop->gameObject().SetActive(false);
  engine.RunSeconds(20);
  // The old crop is still there and still inactive, so it was neither cleared away nor replaced.
  EXPECT_FALSE(TileOf(field, 0).crop->gameObject().activeSelf());
}

}  // namespace
