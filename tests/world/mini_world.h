/*
 * Wires the game's components together by hand, so that tests need no scene file. The constructor
 * makes the managers and two empty roots, the Add functions hang finished objects under those
 * roots, and Begin runs the first frame, in which the components start and the saved record is
 * applied. Areas and chunks are therefore normally added before Begin, in the order of the
 * record's entries. The pointers and references handed out refer to objects in the engine's scene
 * and must not be used after the MiniWorld is gone.
 */
#pragma once
// A small world built in code: a world manager with its stage and world roots, an experience table,
// an inventory, and helpers that add areas (house, walls, optional craft task) and chunks with every
// reference the components use. Objects are named so that tests can find them by path.
#include <memory>
#include <string>
#include <vector>

#include "platform/json/json_text.h"
#include "platform/loop/engine.h"
#include "platform/particles/particle_system.h"
#include "platform/render/text_label.h"
#include "platform/render/virtual_camera.h"
#include "resources/inventory_manager.h"
#include "support/temp_data_folder.h"
#include "world/area.h"
#include "world/area_walls.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/stage.h"
#include "world/world_manager.h"

class MiniWorld {
 public:
  // Borrowed pointers into the scene; nothing here is to be deleted. A value-initialised AreaParts
  // holds nulls until AddArea fills it.
  struct AreaParts {
    Area* area;
    House* house;
    AreaWalls* walls;
    CraftTask* craft;  // null without one
  };

  explicit MiniWorld(std::vector<int> maxExp = {100, 250, 500, 1000}) {
    engine::Scene& scene = engine_->scene();
    auto& tableObject = scene.CreateGameObject("ExpTable");
    table = &tableObject.AddComponent<LevelTableSO>();
    // A row starts where the one before it ends. With {20, 250} the rows are {1, 0, 20} and {2,
    // 20, 250}; the first has no predecessor and starts at 0.
    for (size_t i = 0; i < maxExp.size(); ++i)
      table->expTablesList.push_back({static_cast<int>(i) + 1, i ? maxExp[i - 1] : 0, maxExp[i]});
    auto& managerObject = scene.CreateGameObject("WorldManager");
    manager = &managerObject.AddComponent<WorldManager>();
    stage = &scene.CreateGameObject("Stage");
    world = &scene.CreateGameObject("World");
    manager->stage.Reset(&stage->transform());
    manager->world.Reset(&world->transform());
    manager->expTableSo.Reset(table);
    inventory = &scene.CreateGameObject("InventoryManager").AddComponent<InventoryManager>();
  }

  engine::Engine& engine() { return *engine_; }
  engine::Scene& scene() { return engine_->scene(); }

  // A step pair is the price in units and then the experience it pays. An empty list builds the
  // area without a craft task and leaves craft null.
  AreaParts AddArea(engine::Vector3 position, int levelCap, int houseHp = 10,
                    std::vector<std::pair<int, int>> steps = {}) {
    engine::Scene& s = scene();
    // Counted before the new area is created, hence the + 1: the first one is Area1.
    std::string name = "Area" + std::to_string(stage->transform().childCount() + 1);
    auto& root = s.CreateGameObject(name, &stage->transform());
    root.transform().SetPosition(position);
    auto& area = root.AddComponent<Area>();
    area.levelCap = levelCap;
    area.unlockedElements.Reset(&s.CreateGameObject("Unlocked", &root.transform()));
    area.lockedElements.Reset(&s.CreateGameObject("Locked", &root.transform()));
    // An area begins open, with its locked group hidden. Chunks are built the other way round.
    area.lockedElements->SetActive(false);
    area.cameraPos.Reset(&s.CreateGameObject("CameraPoint", &root.transform()).transform());
    // A local offset, so the point follows its area: an area at (5, 0, 0) gets its camera point at
    // (5, 0, -10).
    area.cameraPos->SetLocalPosition({0, 0, -10});

    auto& wallsObject = s.CreateGameObject("Walls", &root.transform());
    auto& walls = wallsObject.AddComponent<AreaWalls>();
    walls.frontWall.Reset(&s.CreateGameObject("Front", &wallsObject.transform()));
    walls.rightWall.Reset(&s.CreateGameObject("Right", &wallsObject.transform()));
    walls.backWall.Reset(&s.CreateGameObject("Back", &wallsObject.transform()));
    walls.leftWall.Reset(&s.CreateGameObject("Left", &wallsObject.transform()));
    area.areaWalls.Reset(&walls);

    House& house = AddHouse(root, houseHp);
    area.house.Reset(&house);
    CraftTask* craft = steps.empty() ? nullptr : &AddCraft(root, steps);
    area.craftTask.Reset(craft);
    return {&area, &house, &walls, craft};
  }

  House& AddHouse(engine::GameObject& parent, int hp) {
    engine::Scene& s = scene();
    auto& root = s.CreateGameObject("House", &parent.transform());
    auto& house = root.AddComponent<House>();
    house.initialHp = hp;
    house.houseObject.Reset(&s.CreateGameObject("Body", &root.transform()).transform());
    // The smoke hangs under the body, so switching the body off in the collapse takes the smoke
    // with it. The respawn and fade effects hang under the house root and can play on after that.
    house.smoke1.Reset(&Particles("Smoke1", house.houseObject->gameObject()));
    house.smoke2.Reset(&Particles("Smoke2", house.houseObject->gameObject()));
    house.smoke3.Reset(&Particles("Smoke3", house.houseObject->gameObject()));
    house.hpText.Reset(&s.CreateGameObject("HpLabel", &root.transform()).AddComponent<engine::TextLabel>());
    house.unlockedElements.Reset(&s.CreateGameObject("Rubble", &root.transform()));
    house.lockedElements.Reset(&s.CreateGameObject("Standing", &root.transform()));
    house.respawnParticle.Reset(&Particles("Respawn", root));
    house.fadeparticle.Reset(&Particles("Fade", root));
    auto& family = s.CreateGameObject("Family", &root.transform());
    // The family stays hidden until an evacuation shows it, so a visible model tells the tests
    // that one has begun.
    family.SetActive(false);
    house.model.Reset(&family.transform());
    const char* figures[] = {"Father", "Mother", "Kid"};
    engine::Ref<engine::Transform>* slots[] = {&house.father, &house.mother, &house.kid};
    // The order is reversed on purpose of matching the component's fields: the father runs to
    // escapePos3, the mother to escapePos2 and the kid to escapePos1. Both arrays must keep the
    // order of the figures.
    engine::Ref<engine::Transform>* goals[] = {&house.escapePos3, &house.escapePos2, &house.escapePos1};
    for (int i = 0; i < 3; ++i) {
      slots[i]->Reset(&s.CreateGameObject(figures[i], &family.transform()).transform());
      auto& goal = s.CreateGameObject(std::string("Escape") + figures[i], &root.transform());
      // Spreads the goals 3 apart at the same depth: x is -3 for the father, 0 for the mother and
      // 3 for the kid.
      goal.transform().SetLocalPosition({static_cast<float>(i - 1) * 3, 0, -10});
      goals[i]->Reset(&goal.transform());
    }
    auto& popup = s.CreateGameObject("Popup", &root.transform());
    popup.SetActive(false);
    house.popup.Reset(&popup);
    // Starts empty; a test that needs neighbours adds them under it.
    house.subTaskGroup.Reset(&s.CreateGameObject("Neighbours", &root.transform()).transform());
    return house;
  }

  CraftTask& AddCraft(engine::GameObject& parent, const std::vector<std::pair<int, int>>& steps) {
    engine::Scene& s = scene();
    auto& root = s.CreateGameObject("Craft", &parent.transform());
    auto& model = s.CreateGameObject("Model", &root.transform());
    // The board is a child of the model and a sibling of the parts. Hiding the model hides
    // everything, while hiding just the board of a finished task leaves the built parts in view.
    auto& board = s.CreateGameObject("PriceBoard", &model.transform());
    auto& craft = root.AddComponent<CraftTask>();  // after its parts: it hides them when created
    craft.cropType = CropType::Coin;
    craft.model.Reset(&model);
    craft.lockedElements.Reset(&board);
    craft.priceText.Reset(&s.CreateGameObject("Price", &board.transform()).AddComponent<engine::TextLabel>());
    for (size_t i = 0; i < steps.size(); ++i) {
      CraftTask::Step step(
          &s.CreateGameObject("Part" + std::to_string(i + 1), &model.transform()).transform(),
          steps[i].first);
      step.exp = steps[i].second;
      craft.steps.push_back(step);
    }
    // Begins with the first step's reward. The check for an empty list is needed because front()
    // on an empty vector is undefined.
    craft.exp = steps.empty() ? 0 : steps.front().second;
    craft.Awake();  // the parts were added after creation
    return craft;
  }

  // Builds a chunk that is still for sale: its unlocked group is hidden and its locked group
  // shown. Its place under the world root decides which entry of chunkPrices belongs to it.
  Chunk& AddChunk(int price, int capLevel = 1, CropType kind = CropType::Coin, int exp = 20) {
    engine::Scene& s = scene();
    auto& root = s.CreateGameObject("Chunk" + std::to_string(world->transform().childCount() + 1),
                                    &world->transform());
    auto& chunk = root.AddComponent<Chunk>();
    chunk.initialPrice = price;
    chunk.capLevel = capLevel;
    chunk.cropType = kind;
    chunk.exp = exp;
    auto& unlocked = s.CreateGameObject("Unlocked", &root.transform());
    unlocked.SetActive(false);
    chunk.unlockedElements.Reset(&unlocked);
    chunk.lockedElements.Reset(&s.CreateGameObject("Locked", &root.transform()));
    chunk.priceText.Reset(&s.CreateGameObject("Price", &root.transform()).AddComponent<engine::TextLabel>());
    chunk.smokeParticle.Reset(&Particles("Smoke", root));
    return chunk;
  }

  // Adds a Stage component to the stage root with a virtual camera.
  Stage& AddStage() {
    auto& stageComponent = stage->AddComponent<Stage>();
    auto& camera = scene().CreateGameObject("StageCamera").AddComponent<engine::VirtualCamera>();
    // Resting values that tests compare against: a shot raises the priority from 0 and brings it
    // back, and the camera keeps its height of 20 while it moves.
    camera.priority = 0;
    camera.transform().SetPosition({0, 20, 0});
    stageComponent.virtualCamera.Reset(&camera);
    return stageComponent;
  }

  // First frame: every Start, the world manager's start-up among them.
  void Begin() { engine_->RunFrames(1); }
  // Reads the disk on each call, so unsaved changes do not show. If the file cannot be read the
  // result is an empty text, not an error.
  static std::string WorldText() {
    return engine::FileIO::ReadAllText(engine::DataFolder::Path() + "/worldData.txt").value_or("");
  }

  LevelTableSO* table = nullptr;
  WorldManager* manager = nullptr;
  InventoryManager* inventory = nullptr;
  engine::GameObject* stage = nullptr;
  engine::GameObject* world = nullptr;

 private:
  engine::ParticleSystem& Particles(const std::string& name, engine::GameObject& parent) {
    auto& effect = scene().CreateGameObject(name, &parent.transform()).AddComponent<engine::ParticleSystem>();
    // A looping effect does not run out by itself, so isPlaying still answers true when a test
    // looks some time after the start.
    effect.main.loop = true;
    return effect;
  }

  // Created by its initialiser before the constructor body runs, which already needs the scene. As
  // the owner of the engine it also sets the lifetime of the objects the raw pointers above refer
  // to.
  std::unique_ptr<engine::Engine> engine_ = std::make_unique<engine::Engine>();
};
