#pragma once
// Scene and template files (JSON). A file holds one object tree (a template) or {"roots": [...]} (a
// scene). Per object: "name", "id", "tag", "layer", "active", "transform" {"position", "rotation"
// (euler degrees or quaternion), "scale"}, "components" [{"type": ..., "enabled": ..., fields}],
// "children", and "template" (a template file instanced here) with "overrides"
// {"Child/Path": {"Type": {fields}}} for objects inside it.
//
// A broken file is refused with one message naming the file, the object path and the field. Files over
// kMaxFileBytes, lists and objects nested deeper than JsonText::kMaxNesting, objects nested deeper than 256
// levels (across template instances too) and files that pull in themselves (through "template" or
// {"asset": ...}, directly or round a longer cycle) are refused the same way.
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/scene/field_codec.h"
#include "platform/scene/object.h"

namespace engine {

class Engine;
class GameObject;
class Scene;

class SceneFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class SceneLoader {
 public:
  // The largest scene, template or data file read (32 MiB; the village scene is about 50 KiB).
  static constexpr size_t kMaxFileBytes = size_t{32} << 20;
  // Builds the file's objects in the engine's live scene and wakes them; returns the roots.
  static std::vector<GameObject*> LoadScene(Engine& engine, const std::string& file);
  // Builds objects from already parsed JSON (`file` names it in messages).
  static std::vector<GameObject*> LoadSceneJson(Engine& engine, const Json& document,
                                                const std::string& file);
  // The template at `path` (a file path, or relative to assets/), loaded once into the asset scene.
  static GameObject& LoadTemplate(Engine& engine, const std::string& path);
  // Parses a JSON file; errors name the file, line and column.
  static Json ParseFile(const std::string& file);
  // Loads `file` with every check a run's loading makes: as a scene when it holds "roots", else as a
  // template (what `village validate` checks).
  static void LoadSceneOrTemplate(Engine& engine, const std::string& file);

  // Builds the scene file's objects in the live scene with every check of LoadScene but wakes none of them
  // (a reload wakes them once the old scene is gone); on failure nothing of it is left.
  static std::vector<GameObject*> BuildScene(Engine& engine, const std::string& file);

  // The loaded templates by file. A reload starts from an empty cache, so that every template is read
  // afresh, and puts the old one back when it fails.
  using TemplateCache = std::map<std::string, Ref<GameObject>>;
  static void SwapTemplateCache(TemplateCache& other);

  // While set, every file that ParseFile reads (scenes, templates, data assets) is added to `files`, from
  // any thread. Null: none.
  static void RecordFilesRead(std::vector<std::string>* files);

 private:
  static std::vector<GameObject*> BuildSceneJson(Engine& engine, const Json& document,
                                                 const std::string& file);
};

// Packaged resources under assets/, found by path ("LevelTables/Main", "CursorSetting").
class Resources {
 public:
  // Folder of the packaged assets: VILLAGE_ASSETS_DIR, else found from the executable's path (see
  // AssetsLocation).
  static std::string AssetsDir();
  // Full path of an asset; `path` may name the file with or without ".json".
  static std::string PathOf(const std::string& path);
  static bool Exists(const std::string& path);
  // A template, or null when there is none (a broken one is logged with the file and place).
  static GameObject* Load(const std::string& path);
  // A data asset's JSON, or null JSON when missing or broken (logged).
  static Json LoadJson(const std::string& path);
  // Drops cached templates that nothing holds any more.
  static int UnloadUnusedAssets();
};

}  // namespace engine
