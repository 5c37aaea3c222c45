#pragma once
// A run of a village scene on the fixed clock in a fresh data folder, with the attribution SDK
// replaced by a recorder, that can be restarted on the same files.
#include <memory>
#include <string>
#include <vector>

#include "analytics/kit_test_support.h"
#include "platform/json/json_text.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"
#include "resources/inventory_manager.h"
#include "support/temp_data_folder.h"
#include "world/area.h"
#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/world_manager.h"

class VillageSession {
 public:
  static std::string VillageScene() { return engine::Resources::PathOf("scenes/village.json"); }

  explicit VillageSession(std::string scene = VillageScene()) : scene_(std::move(scene)) {}
  ~VillageSession() { Stop(); }

  // Loads the scene and runs its first frame (every Start).
  void Start() {
    Stop();
    engine_ = std::make_unique<engine::Engine>();
    engine::SceneLoader::LoadScene(*engine_, scene_);
    engine_->RunFrames(1);
  }
  void Stop() { engine_.reset(); }
  void Restart() { Start(); }

  engine::Engine& engine() { return *engine_; }
  void RunSeconds(double seconds) { engine_->RunSeconds(seconds); }
  void RunFrames(int frames) { engine_->RunFrames(frames); }

  WorldManager& manager() { return *WorldManager::Instance; }
  InventoryManager& inventory() { return *InventoryManager::Instance; }
  std::vector<Chunk*> chunks() { return ChildrenWith<Chunk>(*manager().world); }
  std::vector<Area*> areas() { return ChildrenWith<Area>(*manager().stage); }
  // Gives the inventory `amount` units of a kind.
  void Give(CropType kind, int amount) { inventory().CropHarvestLargeCallback(kind, amount); }

  const TempDataFolder& folder() const { return folder_; }
  std::string WorldText() const { return folder_.Read("worldData.txt"); }
  engine::OrderedJson WorldJson() const { return engine::OrderedJson::parse(WorldText()); }
  engine::OrderedJson InventoryJson() const {
    return engine::OrderedJson::parse(folder_.Read("inventoryData.txt"));
  }
  std::vector<std::string> Tokens() const { return sdk_.Tokens(); }
  void ClearEvents() { sdk_.events.clear(); }

 private:
  template <class T>
  static std::vector<T*> ChildrenWith(engine::Transform& root) {
    std::vector<T*> found;
    for (engine::Transform* child : root.children()) found.push_back(child->gameObject().GetComponent<T>());
    return found;
  }

  std::string scene_;
  TempDataFolder folder_;
  kit_test::RecordingSdk sdk_;
  kit_test::ScopedKeySets keys_{{kit_test::ScopedKeySets::Full()}};
  std::unique_ptr<engine::Engine> engine_;
};
