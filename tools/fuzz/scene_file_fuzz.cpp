// Scene and template files, as `village validate` and a run load them: parse, build, set fields, check
// and wake. Inputs may instance real templates of the assets, refer to them as {"asset": ...}, and name
// themselves ("input.json").
#include "fuzz_target.h"
#include "platform/loop/engine.h"
#include "platform/scene/scene_loader.h"

namespace {

int FuzzSceneFile(const uint8_t* data, size_t size) {
  const std::string file = fuzz::WriteInput("input.json", data, size);
  {
    engine::Engine engine;
    try {
      engine::SceneLoader::LoadSceneOrTemplate(engine, file);
    } catch (const engine::SceneFileError&) {
      // the loader's answer to a broken file
    }
  }
  engine::Resources::UnloadUnusedAssets();
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(scene_file, FuzzSceneFile)
