#pragma once
// Reading a data asset (a JSON file of authored fields) into a record with a Describe().
#include <string>

#include "platform/scene/field_codec.h"
#include "platform/scene/scene_loader.h"

namespace sound_assets {

// Data assets hold values only; a reference to a scene object has nothing to point to.
class NoReferences : public engine::ReferenceContext {
 public:
  engine::GameObject* Resolve(const engine::Json&) override {
    throw engine::FieldError("a data asset cannot refer to scene objects");
  }
  engine::Json Write(const engine::GameObject*) override { return nullptr; }
};

// Fills `record` from the file at `path` (absolute, or relative to the assets folder). Throws
// engine::SceneFileError naming the file, and the field that is wrong.
template <class R>
void ReadDataAsset(const std::string& path, R& record) {
  std::string file = engine::Resources::PathOf(path);
  if (!engine::Resources::Exists(path)) throw engine::SceneFileError(file + ": data asset not found");
  engine::Json document = engine::SceneLoader::ParseFile(file);
  NoReferences references;
  try {
    engine::FieldCodec<R>::Read(document, record, references);
  } catch (const engine::FieldError& error) {
    throw engine::SceneFileError(file + ": " + error.what());
  }
}

}  // namespace sound_assets
