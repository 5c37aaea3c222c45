#pragma once
// Small scenes for the promotional actors: a fresh data folder, and builders for the pieces they meet.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/loop/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/character_mover.h"
#include "platform/scene/game_object.h"
#include "platform/storage/data_folder.h"
#include "platform/storage/key_value_store.h"

#include "support/temp_data_folder.h"

namespace promo_test {

using ::TempDataFolder;

// A static box collider (a trigger unless told otherwise) of `size` at `position`, with a tag.
inline engine::BoxCollider& MakeBox(engine::Engine& engine, const std::string& name, const std::string& tag,
                                    const engine::Vector3& position, const engine::Vector3& size = {1, 1, 1},
                                    bool trigger = true, engine::Transform* parent = nullptr) {
  auto& object = engine.scene().CreateGameObject(name, parent);
  object.tag = tag;
  object.transform().SetPosition(position);
  auto& box = object.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.isTrigger = trigger;
  return box;
}

}  // namespace promo_test
