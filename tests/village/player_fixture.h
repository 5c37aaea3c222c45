/*
 * Builds a playable character on top of the village scene, with every reference wired by hand in
 * the constructor before a frame runs. A test adds ground or walls with Box, presses keys with
 * Hold and Let, steps the inherited engine and reads the outcome through Position and
 * AttackWeight. The raw pointers refer to objects in that engine's scenes, so they are valid only
 * while the fixture lives. Economy is optional and has to run before a test touches the inventory
 * or the coin icon.
 */
#pragma once
// A player character on a small physics scene: the mover, the controller, its animation driver with
// an animator (Idle, Run; a work layer whose motion strikes at 0.3 s), and a joystick worked through
// the arrow keys. Ground is on layer 8, walls on layer 9.
#include <string>

#include "platform/anim/animator.h"
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/raycast_hit.h"
#include "resources/data_manager.h"
#include "resources/inventory_manager.h"
#include "village/player.h"
#include "village/player_animation.h"
#include "village/village_fixture.h"

class PlayerFixture : public VillageFixture {
 public:
  static constexpr int kGroundLayer = 8;
  static constexpr int kWallLayer = 9;

  PlayerFixture() {
    auto& stickObject = engine.scene().CreateGameObject("Joystick");
    stick = &stickObject.AddComponent<engine::Joystick>();

    auto& body = engine.scene().CreateGameObject("Player");
    body.tag = "Player";
    mover = &body.AddComponent<engine::CharacterMover>();
    player = &body.AddComponent<Player>();
    driver = &body.AddComponent<PlayerAnimation>();
    auto& model = engine.scene().CreateGameObject("Model", &body.transform());
    animator = &model.AddComponent<engine::Animator>();
    animator->layers.resize(2);
    animator->layers[0].states = {State("Idle", engine::AnimatorMotion::Idle, 2),
                                  State("Run", engine::AnimatorMotion::Run, 0.6f)};
    // The attack layer starts without influence, so AttackWeight reads 0 until something raises
    // it.
    animator->layers[1].weight = 0;
    animator->layers[1].states = {State("Attack", engine::AnimatorMotion::Attack, 0.6f)};
    // The event time is a fraction of the state's length: 0.5 of 0.6 s puts the strike at 0.3 s.
    animator->layers[1].states[0].events = {{0.5f, "PlayHitParticle"}};
    driver->animator.Reset(animator);
    driver->modelTransform.Reset(&model.transform());
    driver->moveSpeedMultiPlier = 10;

    player->joystick.Reset(stick);
    player->characterController.Reset(mover);
    player->playerAnimator.Reset(driver);
    player->moveSpeed = 3;
    // The masks come from the same constants that tests pass to Box, so a new layer number stays
    // in step on both sides.
    player->groundLayers = engine::LayerMask::Of(kGroundLayer);
    player->wallLayers = engine::LayerMask::Of(kWallLayer);
    player->offsetY = 0.5f;
    player->distance = 0.2f;
    player->climeValue = 10;
  }
  // Key state is static and outlives the fixture, and some tests end with a key still held.
  // Without this release the next fixture would start with that key down.
  ~PlayerFixture() { engine::Input::FeedReleaseAll(); }

  // The size goes to the collider and the transform keeps its scale. `centre` is the middle of the
  // box, so a face lies half a size away from it: centre y -0.5 with height 1 puts the top at 0.
  engine::BoxCollider& Box(const std::string& name, engine::Vector3 centre, engine::Vector3 size, int layer,
                           bool trigger = false, const std::string& tag = "Untagged") {
    auto& object = engine.scene().CreateGameObject(name);
    object.transform().SetPosition(centre);
    object.layer = layer;
    object.tag = tag;
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
  }
  // Ground whose top is at y = 0.
  void Ground() { Box("Ground", {0, -0.5f, 0}, {60, 1, 60}, kGroundLayer); }
  void Hold(engine::KeyCode key) { engine::Input::FeedKey(key, true); }
  void Let(engine::KeyCode key) { engine::Input::FeedKey(key, false); }
  engine::Vector3 Position() const { return player->transform().position(); }
  float AttackWeight() const { return animator->GetLayerWeight(PlayerAnimation::kAttackLayer); }

  static engine::AnimatorState State(const char* name, engine::AnimatorMotion motion, float length) {
    engine::AnimatorState state;
    state.name = name;
    state.motion = motion;
    state.length = length;
    return state;
  }

  // An inventory, and a catalogue whose coin resource object (the flying icon) is `coinIcon`.
  void Economy() {
    inventory = &engine.scene().CreateGameObject("Inventory").AddComponent<InventoryManager>();
    coinIcon = &engine.assetScene().CreateGameObject("CoinIcon");
    auto& catalogue = engine.scene().CreateGameObject("DataManager").AddComponent<DataManager>();
    auto& coin = engine.scene().CreateGameObject("CoinData", &catalogue.transform()).AddComponent<CropData>();
    coin.cropType = CropType::Coin;
    coin.resources.Reset(coinIcon);
    catalogue.cropDatas.emplace_back(&coin);
  }

  engine::Joystick* stick = nullptr;
  // This and coinIcon stay null until Economy runs.
  InventoryManager* inventory = nullptr;
  engine::GameObject* coinIcon = nullptr;
  engine::CharacterMover* mover = nullptr;
  Player* player = nullptr;
  PlayerAnimation* driver = nullptr;
  engine::Animator* animator = nullptr;
};
