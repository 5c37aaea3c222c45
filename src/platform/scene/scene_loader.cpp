/*
 * Turns scene and template JSON into game objects. A Builder creates all objects and components of
 * a file and of the templates it instances, only queuing their fields; then the fields are
 * applied, since references may point anywhere in the file, and last the results are checked.
 * Waking is a separate step, so a file that fails has woken nothing. Failures travel as
 * SceneFileError with file and object path, and the call that began the build destroys the roots
 * it added. The load chain is kept per thread, while the template cache and the record of files
 * read are shared by the whole process.
 */
#include "platform/scene/scene_loader.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/json/json_reader.h"
#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/assets_location.h"
#include "platform/scene/registry.h"
#include "platform/storage/file_io.h"
#include "platform/trace/trace.h"

namespace engine {
namespace {

constexpr int kMaxTemplateNesting = 16;
// Bounds the recursion of BuildObject, counted across files, so that deep nesting ends in a
// message instead of using up the stack.
constexpr int kMaxObjectDepth = 256;

// The files being loaded on this thread, outermost first, and how deep the objects under construction
// nest across them. A file can pull in another through "template" or a field's {"asset": ...}; a file
// that is already on the chain would pull itself in without end.
struct LoadChain {
  std::vector<std::string> files;
  int objectDepth = 0;
};

LoadChain& CurrentChain() {
  thread_local LoadChain chain;
  return chain;
}

// The file's one name however it is written (through links, "..", "."), found once per spelling: a village
// instances the same templates hundreds of times, and each lookup asks the file system about every folder.
const std::string& SameFileKey(const std::string& path) {
  thread_local std::unordered_map<std::string, std::string> keys;
  auto found = keys.find(path);
  if (found != keys.end()) return found->second;
  std::error_code error;
  // Works for a path that does not exist too; when the file system reports an error, the spelling
  // itself serves as key. References into an unordered_map stay valid as it grows, so callers may
  // hold on to the result.
  std::filesystem::path canonical = std::filesystem::weakly_canonical(path, error);
  return keys.emplace(path, error ? path : canonical.string()).first->second;
}

// Holds one file on the chain while it loads; refuses a file that would pull in itself, or a chain
// deeper than kMaxTemplateNesting.
class ChainLink {
 public:
  // With a.json open, which opened b.json, a second a.json gives "a.json -> b.json -> a.json" in
  // the message. Both checks come before the push, because a constructor that throws gets no
  // destructor call and would leave its entry on the chain.
  explicit ChainLink(const std::string& file) {
    LoadChain& chain = CurrentChain();
    const std::string& key = SameFileKey(file);
    for (const std::string& open : chain.files) {
      if (open != key) continue;
      std::string cycle;
      for (const std::string& each : chain.files) cycle += each + " -> ";
      throw SceneFileError(file + ": the file pulls in itself (" + cycle + key + ")");
    }
    if (static_cast<int>(chain.files.size()) >= kMaxTemplateNesting)
      throw SceneFileError(file + ": files pull in each other deeper than " +
                           std::to_string(kMaxTemplateNesting) + " levels");
    chain.files.push_back(key);
  }
  ~ChainLink() { CurrentChain().files.pop_back(); }
  ChainLink(const ChainLink&) = delete;
  ChainLink& operator=(const ChainLink&) = delete;
};

struct FileContext;

// Resolves references written in one file: paths from the file's root, "#id", {"asset": path}.
class FileReferences : public ReferenceContext {
 public:
  FileReferences(Engine& engine, FileContext& file) : engine_(engine), file_(file) {}
  GameObject* Resolve(const Json& value) override;
  Json Write(const GameObject* object) override { return object ? Json(object->path()) : Json(nullptr); }

 private:
  Engine& engine_;
  FileContext& file_;
};

// What references in one file resolve against. Each template instance gets its own, so two
// instances of a template may use the same ids without clashing, and neither sees the ids of the
// scene around it.
struct FileContext {
  std::string file;  // as messages name it: a template instance's also names the object instancing it
  bool isTemplate = false;
  std::vector<GameObject*> roots;
  std::map<std::string, GameObject*> ids;
};

// A field read once every object exists (references may point forward). It points into the documents
// being loaded, which outlive the load; its place in messages is put together only when it fails.
struct PendingField {
  Component* component;
  const ComponentType::Field* field;
  const Json* value;
  const std::string* key;
  const std::string* typeName;
  const std::string* objectPath;
  FileContext* context;  // kept by the builder

  std::string Place() const { return context->file + ": " + *objectPath + ": " + *typeName + "." + *key; }
};

// Holds the state of one load. BuildDocument, ApplyFields and CheckLoaded must run in that order,
// and the document passed in must outlive ApplyFields, because pending fields point into it.
class Builder {
 public:
  explicit Builder(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}

  std::vector<GameObject*> BuildDocument(const Json& document, const std::string& file) {
    FileContext* context = NewContext();
    context->file = file;
    if (!document.is_object()) Fail(file, "", "the file must hold a JSON object");
    // "roots" makes the file a scene; without it the whole document is one object, and reference
    // paths start below that object instead of at a root's name.
    if (document.contains("roots")) {
      const Json& roots = document["roots"];
      if (!roots.is_array()) Fail(file, "", "\"roots\" must be a list of objects");
      for (const Json& entry : roots) context->roots.push_back(&BuildObject(entry, nullptr, context, ""));
    } else {
      context->isTemplate = true;
      context->roots.push_back(&BuildObject(document, nullptr, context, ""));
    }
    return context->roots;
  }

  // Goes through the fields in the order they were queued. A template's own values come before
  // those of the object instancing it, so the later write wins: with `speed` 10 in the template
  // and 25 in the instance, 10 is read first and 25 stays.
  void ApplyFields() {
    for (PendingField& pending : pending_) {
      FileReferences references(engine_, *pending.context);
      try {
        pending.field->read(*pending.component, *pending.value, references);
      } catch (const SceneFileError&) {
        // Already carries its file and place, so no second prefix is added.
        throw;
      } catch (const std::exception& error) {
        throw SceneFileError(pending.Place() + ": " + error.what());
      }
    }
  }

  // Every component built, now that all fields are set, has its required references and checks that its
  // fields fit together.
  void CheckLoaded() {
    // Components from template instances are checked here too, after the outer file's fields, so
    // an instanced template may leave a required reference for its instance to set.
    for (const BuiltComponent& built : built_) {
      if (!built.component) continue;
      if (const ComponentType* type = built.component->type())
        for (const ComponentType::Field& field : type->fields)
          if (field.isSet && !field.isSet(*built.component))
            throw SceneFileError(built.place + "." + field.name + ": must be set");
      try {
        built.component->CheckAuthored();
      } catch (const std::exception& error) {
        throw SceneFileError(built.place + ": " + error.what());
      }
    }
  }

  [[noreturn]] static void Fail(const std::string& file, const std::string& objectPath,
                                const std::string& what) {
    throw SceneFileError(file + ": " + (objectPath.empty() ? "" : objectPath + ": ") + what);
  }

 private:
  // The keys an object entry may have, found in one walk over it.
  struct EntryKeys {
    const Json* name = nullptr;
    const Json* id = nullptr;
    const Json* tag = nullptr;
    const Json* layer = nullptr;
    const Json* active = nullptr;
    const Json* transform = nullptr;
    const Json* components = nullptr;
    const Json* children = nullptr;
    const Json* templateFile = nullptr;
    const Json* overrides = nullptr;
    const std::string* unknown = nullptr;  // the first key that is none of these
  };

  static EntryKeys KeysOf(const Json& entry) {
    EntryKeys keys;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      const std::string& key = it.key();
      const Json* value = &it.value();
      const Json** slot = key == "name"         ? &keys.name
                          : key == "id"         ? &keys.id
                          : key == "tag"        ? &keys.tag
                          : key == "layer"      ? &keys.layer
                          : key == "active"     ? &keys.active
                          : key == "transform"  ? &keys.transform
                          : key == "components" ? &keys.components
                          : key == "children"   ? &keys.children
                          : key == "template"   ? &keys.templateFile
                          : key == "overrides"  ? &keys.overrides
                                                : nullptr;
      // An unknown key is kept rather than refused at once, because the message needs the object's
      // path, which is known only after its name is settled.
      if (slot)
        *slot = value;
      else if (!keys.unknown)
        keys.unknown = &key;
    }
    return keys;
  }

  // Builds one entry and, through recursion, its children. Order matters: the name is settled
  // first because messages use it, a template's components exist before entries override them, and
  // overrides come last so that their paths also reach the children added here. Component fields
  // are only queued, while tag, layer, active and transform take effect at once.
  GameObject& BuildObject(const Json& entry, Transform* parent, FileContext* context,
                          const std::string& parentPath) {
    const std::string& file = context->file;
    if (!entry.is_object()) Fail(file, parentPath, "an object entry must be a JSON object");
    DepthStep depthStep(file, parentPath);
    const EntryKeys keys = KeysOf(entry);
    if (keys.name && !keys.name->is_string()) Fail(file, parentPath, "\"name\" must be a text");
    const std::string name = keys.name ? keys.name->get_ref<const std::string&>()
                                       : std::string(keys.templateFile ? "" : "GameObject");
    GameObject* object = nullptr;
    // Components a template instance brought with it: entries of "components" override these.
    std::vector<Component*> brought;
    if (keys.templateFile) {
      if (!keys.templateFile->is_string()) Fail(file, parentPath, "\"template\" must be a file path");
      // Until the template names it, an unnamed instance goes by its template's path.
      const std::string& templatePath = keys.templateFile->get_ref<const std::string&>();
      std::string instancePath = JoinPath(parentPath, name.empty() ? templatePath : name);
      object = &BuildTemplateInstance(templatePath, parent, file, instancePath);
      if (!name.empty()) object->name = name;
      for (const auto& component : object->components()) brought.push_back(component.get());
    } else {
      object = &scene_.CreateGameObject(name, parent);
    }
    const std::string path = JoinPath(parentPath, object->name);
    if (keys.unknown) Fail(file, path, "unknown key \"" + *keys.unknown + "\"");
    if (keys.id) {
      if (!keys.id->is_string()) Fail(file, path, "\"id\" must be a text");
      const std::string& id = keys.id->get_ref<const std::string&>();
      if (context->ids.count(id)) Fail(file, path, "id \"" + id + "\" is declared twice");
      context->ids[id] = object;
    }
    if (keys.tag) {
      if (!keys.tag->is_string()) Fail(file, path, "tag: must be a text");
      object->tag = keys.tag->get_ref<const std::string&>();
    }
    if (keys.layer) {
      // -1 stays for a text or a number beyond int, so they end in the same message as a layer of
      // 40.
      int layer = -1;
      try {
        if (keys.layer->is_number()) layer = detail::ReadWhole<int>(*keys.layer);
      } catch (const FieldError&) {
        // beyond int: refused below like any layer outside 0..31
      }
      if (layer < 0 || layer > 31) Fail(file, path, "layer: must be an integer from 0 to 31");
      object->layer = layer;
    }
    if (keys.active) {
      if (!keys.active->is_boolean()) Fail(file, path, "active: must be true or false");
      object->SetActive(keys.active->get<bool>());
    }
    if (keys.transform) ReadTransform(*keys.transform, *object, file, path);
    if (keys.components) {
      if (!keys.components->is_array()) Fail(file, path, "\"components\" must be a list");
      for (const Json& component : *keys.components) AddComponent(component, *object, brought, context, path);
    }
    if (keys.children) {
      if (!keys.children->is_array()) Fail(file, path, "\"children\" must be a list");
      for (const Json& child : *keys.children) BuildObject(child, &object->transform(), context, path);
    }
    if (keys.overrides) ApplyOverrides(*keys.overrides, *object, context, path);
    return *object;
  }

  // Counts one level of object nesting while an object is built.
  class DepthStep {
   public:
    DepthStep(const std::string& file, const std::string& parentPath) {
      if (++CurrentChain().objectDepth > kMaxObjectDepth) {
        // Undone by hand, because the destructor does not run after a constructor throws;
        // otherwise the count would stay one too high for every later load on this thread.
        --CurrentChain().objectDepth;
        Fail(file, parentPath, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
      }
    }
    ~DepthStep() { --CurrentChain().objectDepth; }
    DepthStep(const DepthStep&) = delete;
    DepthStep& operator=(const DepthStep&) = delete;
  };

  static std::string JoinPath(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
  }

  // `file` and `instancePath` name the object that instances the template; every error found inside
  // the template file is prefixed with them, so that one line tells which instance brought it.
  GameObject& BuildTemplateInstance(const std::string& templatePath, Transform* parent,
                                    const std::string& file, const std::string& instancePath) {
    std::string full = Resources::PathOf(templatePath);
    if (!FileIO::Exists(full))
      Fail(file, instancePath, "template \"" + templatePath + "\" not found (" + full + ")");
    std::string label = file + ": " + instancePath + ": " + full;
    // Filled inside the try, so that a cycle error gets the instance's place in front, yet
    // declared outside it, so that the file stays on the chain until its objects are built.
    std::optional<ChainLink> link;
    const Json* parsed = nullptr;
    try {
      link.emplace(full);
      parsed = &Parsed(full);
    } catch (const SceneFileError& error) {
      throw SceneFileError(file + ": " + instancePath + ": " + error.what());
    }
    const Json& document = *parsed;
    FileContext* context = NewContext();
    context->file = label;
    context->isTemplate = true;
    if (document.contains("roots")) Fail(label, "", "a template holds one object, not \"roots\"");
    if (!document.is_object()) Fail(label, "", "the file must hold a JSON object");
    GameObject& root = BuildObject(document, parent, context, "");
    context->roots.push_back(&root);
    return root;
  }

  // A template file's JSON, parsed once per load however often it is instanced.
  const Json& Parsed(const std::string& full) {
    // Kept until the Builder ends, because pending fields point into these documents. A file that
    // fails to parse throws before anything is stored.
    auto found = parsed_.find(full);
    if (found == parsed_.end()) found = parsed_.emplace(full, SceneLoader::ParseFile(full)).first;
    return found->second;
  }

  // Applies the values at once, as they hold no references. Keys left out keep what the object
  // has, so an instance giving only "position" retains its template's rotation and scale.
  void ReadTransform(const Json& entry, GameObject& object, const std::string& file,
                     const std::string& path) {
    if (!entry.is_object()) Fail(file, path, "transform: must be an object");
    struct NoReferences : ReferenceContext {
      GameObject* Resolve(const Json&) override { return nullptr; }
      Json Write(const GameObject*) override { return nullptr; }
    } none;
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      try {
        if (it.key() == "position") {
          Vector3 v;
          FieldCodec<Vector3>::Read(it.value(), v, none);
          object.transform().SetLocalPosition(v);
        } else if (it.key() == "rotation") {
          Quaternion q;
          FieldCodec<Quaternion>::Read(it.value(), q, none);
          object.transform().SetLocalRotation(q);
        } else if (it.key() == "scale") {
          Vector3 v;
          if (it.value().is_number())
            v = Vector3(detail::ReadReal<float>(it.value()));
          else
            FieldCodec<Vector3>::Read(it.value(), v, none);
          object.transform().SetLocalScale(v);
        } else {
          Fail(file, path, "transform: unknown key \"" + it.key() + "\"");
        }
      } catch (const FieldError& error) {
        Fail(file, path, "transform." + it.key() + ": " + error.what());
      }
    }
  }

  // An entry whose type the template instance brought overrides the first such component not yet
  // overridden (taking it off `brought`); any other entry adds a component.
  void AddComponent(const Json& entry, GameObject& object, std::vector<Component*>& brought,
                    FileContext* context, const std::string& path) {
    const std::string& file = context->file;
    if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
      Fail(file, path, "a component entry needs a \"type\" text");
    std::string typeName = entry["type"].get<std::string>();
    const ComponentType* type = ComponentRegistry::Instance().Find(typeName);
    if (!type) Fail(file, path, "unknown component type \"" + typeName + "\"");
    Component* component = nullptr;
    // If the template brought two components of one type, the first two entries of that type
    // override them in turn and a third adds a new one.
    auto overridden = std::find_if(brought.begin(), brought.end(),
                                   [type](const Component* existing) { return existing->type() == type; });
    if (overridden != brought.end()) {
      component = *overridden;
      brought.erase(overridden);
    } else {
      // Attached asleep, so no hook runs before every field is in place. Only new components go
      // into built_; one brought by a template was entered there when its template was built.
      component = &object.AttachComponent(type->create(), false);
      built_.push_back({Ref<Component>(component), file + ": " + path + ": " + type->name});
    }
    QueueFields(entry, *component, *type, context, path, {"type"});
  }

  // Looks up each name now, so a misspelt field fails before any value is read. The queued entry
  // holds pointers into the document, the registered type and keptPaths_, all of which must stay
  // in place until ApplyFields.
  void QueueFields(const Json& entry, Component& component, const ComponentType& type, FileContext* context,
                   const std::string& path, std::initializer_list<const char*> skip) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      bool skipped = false;
      for (const char* key : skip) skipped = skipped || it.key() == key;
      if (skipped) continue;
      if (it.key() == "enabled") {
        if (!it.value().is_boolean())
          Fail(context->file, path, type.name + ".enabled: must be true or false");
        component.SetEnabled(it.value().get<bool>());
        continue;
      }
      const ComponentType::Field* field = type.FindField(it.key());
      if (!field) Fail(context->file, path, type.name + ": unknown field \"" + it.key() + "\"");
      pending_.push_back({&component, field, &it.value(), &it.key(), &type.name, &KeptPath(path), context});
    }
  }

  void ApplyOverrides(const Json& overrides, GameObject& object, FileContext* context,
                      const std::string& path) {
    if (!overrides.is_object()) Fail(context->file, path, "\"overrides\" must map child paths to components");
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      Transform* target =
          it.key().empty() || it.key() == "." ? &object.transform() : object.transform().Find(it.key());
      std::string targetPath = path + "/" + it.key();
      if (!target) Fail(context->file, targetPath, "overrides: no such object inside the template");
      if (!it.value().is_object())
        Fail(context->file, targetPath, "overrides: must map component types to fields");
      for (auto typeIt = it.value().begin(); typeIt != it.value().end(); ++typeIt) {
        if (typeIt.key() == "active") {
          if (!typeIt.value().is_boolean()) Fail(context->file, targetPath, "active: must be true or false");
          target->gameObject().SetActive(typeIt.value().get<bool>());
          continue;
        }
        const ComponentType* type = ComponentRegistry::Instance().Find(typeIt.key());
        if (!type) Fail(context->file, targetPath, "unknown component type \"" + typeIt.key() + "\"");
        Component* component = nullptr;
        // The loop does not stop at a match, so of several components of the type the last one
        // takes the fields.
        for (const auto& existing : target->gameObject().components())
          if (existing->type() == type) component = existing.get();
        if (!component) Fail(context->file, targetPath, "overrides: the object has no " + typeIt.key());
        if (!typeIt.value().is_object())
          Fail(context->file, targetPath, typeIt.key() + ": must be an object of fields");
        QueueFields(typeIt.value(), *component, *type, context, targetPath, {});
      }
    }
  }

  Engine& engine_;
  Scene& scene_;
  struct BuiltComponent {
    Ref<Component> component;
    std::string place;  // "file: object path: Type"
  };

  // Object paths named by pending fields, one copy per object (a deque: they stay where they are).
  const std::string& KeptPath(const std::string& path) {
    // Only the last path is compared, which is enough because an object's fields are mostly queued
    // in a row; a path that returns later is stored once more.
    if (keptPaths_.empty() || keptPaths_.back() != path) keptPaths_.push_back(path);
    return keptPaths_.back();
  }

  // Held by unique_ptr, so the pointers in pending fields survive growth of the vector.
  FileContext* NewContext() { return contexts_.emplace_back(std::make_unique<FileContext>()).get(); }

  std::vector<std::unique_ptr<FileContext>> contexts_;  // each loaded file's, while the load lasts
  std::vector<PendingField> pending_;
  std::deque<std::string> keptPaths_;
  std::vector<BuiltComponent> built_;
  std::map<std::string, Json> parsed_;  // std::map: references to its values stay valid
};

// Runs while fields are applied, when all objects of the file exist. A reference that was written
// but not found throws, so only a JSON null gives a null object.
GameObject* FileReferences::Resolve(const Json& value) {
  if (value.is_null()) return nullptr;
  if (value.is_object() && value.contains("asset") && value["asset"].is_string()) {
    std::string asset = value["asset"].get<std::string>();
    try {
      // The first use loads the template into the asset scene; later ones get the cached object. A
      // template that names itself this way is not cached yet at that point, so the load chain
      // refuses it.
      return &SceneLoader::LoadTemplate(engine_, asset);
    } catch (const SceneFileError& error) {
      // Rethrown as FieldError, because ApplyFields passes a SceneFileError through as it is and
      // the field holding the reference would go unnamed.
      throw FieldError(std::string("asset: ") + error.what());
    }
  }
  if (!value.is_string())
    detail::ThrowExpected("a reference (object path, \"#id\" or {\"asset\": path})", value);
  std::string text = value.get<std::string>();
  GameObject* found = nullptr;
  if (!text.empty() && text[0] == '#') {
    auto it = file_.ids.find(text.substr(1));
    if (it != file_.ids.end()) found = it->second;
  } else if (file_.isTemplate) {
    GameObject* root = file_.roots.empty() ? nullptr : file_.roots.front();
    // Within a template the root is "." or an empty text, and other paths start at its children:
    // "Door/Handle", without the root's name.
    if (root && (text == "." || text.empty()))
      found = root;
    else if (root)
      if (Transform* t = root->transform().Find(text)) found = &t->gameObject();
  } else {
    std::string_view path = text;
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // In a scene the first name picks the root: "Stage/Area1/House" looks for "Area1/House" under
    // "Stage". Roots may share a name, so a miss moves on to the next.
    for (GameObject* root : file_.roots) {
      if (root->name != first) continue;
      if (slash == std::string_view::npos) {
        found = root;
      } else if (Transform* t = root->transform().Find(path.substr(slash + 1))) {
        found = &t->gameObject();
      }
      if (found) break;
    }
  }
  if (!found) throw FieldError("reference \"" + text + "\" resolves to nothing");
  return found;
}

SceneLoader::TemplateCache& LoadedTemplates() {
  static SceneLoader::TemplateCache cache;
  return cache;
}

// The mutex covers both the pointer and the appends to the list behind it, so once
// RecordFilesRead(nullptr) has returned, no load on another thread adds to that list.
struct FilesReadRecord {
  std::mutex mutex;
  std::vector<std::string>* files = nullptr;
};

FilesReadRecord& FilesRead() {
  static FilesReadRecord record;
  return record;
}

void NoteFileRead(const std::string& file) {
  FilesReadRecord& record = FilesRead();
  std::lock_guard lock(record.mutex);
  if (record.files) record.files->push_back(file);
}

// The place of the first occurrence of `token` in `text`, for parser errors that carry no position.
std::string PlaceOf(const std::string& text, const std::string& token) {
  // An empty token would be found at position 0 and give a false place.
  size_t at = token.empty() ? std::string::npos : text.find(token);
  return at == std::string::npos ? "" : " at " + JsonText::LineAndColumn(text, at);
}

// Roots are added at the end, so the ones past `count` are those of the failed load; going from
// the back leaves the earlier ones alone.
void DestroyRootsAfter(Scene& scene, size_t count) {
  while (scene.roots().size() > count) scene.DestroyImmediate(scene.roots().back()->gameObject());
}

}  // namespace

Json SceneLoader::ParseFile(const std::string& file) {
  // Noted before the read, so a file that cannot be read or parsed is on the list too and its next
  // change can be seen.
  NoteFileRead(file);
  std::error_code sizeError;
  // Asked before reading, to keep a huge file out of memory. The size is tested again on the text,
  // for when the file system could not tell it or the file grew meanwhile.
  auto bytes = std::filesystem::file_size(file, sizeError);
  if (!sizeError && bytes > kMaxFileBytes)
    throw SceneFileError(file + ": the file is " + std::to_string(bytes) + " bytes; at most " +
                         std::to_string(kMaxFileBytes) + " are read");
  std::string error;
  auto text = FileIO::ReadAllText(file, &error);
  if (!text) throw SceneFileError(file + ": cannot read: " + error);
  if (text->size() > kMaxFileBytes)
    throw SceneFileError(file + ": the file is larger than " + std::to_string(kMaxFileBytes) + " bytes");
  if (std::optional<Json> quick = JsonReader::TryParse(*text)) return std::move(*quick);
  // What the quick reader declines, the full parser reads or names the problem of.
  if (std::string problem = JsonText::ShapeProblem(*text); !problem.empty())
    throw SceneFileError(file + ": invalid JSON: " + problem);
  try {
    return Json::parse(*text);
  } catch (const Json::parse_error& parseError) {
    std::string what = parseError.what();
    // The library puts its own position in front and ends it with ": "; what follows the last one
    // is kept as the reason, and the position is written anew as line and column.
    size_t colon = what.rfind(": ");
    throw SceneFileError(file + ": invalid JSON at " + JsonText::LineAndColumn(*text, parseError.byte) +
                         ": " + (colon == std::string::npos ? what : what.substr(colon + 2)));
  } catch (const Json::exception& otherError) {
    // A number beyond the range of a double ("number overflow parsing '1e999'").
    std::string what = otherError.what();
    // Takes the quoted token out of the message and looks it up in the text, as this exception has
    // no position: '1e999' gives 1e999, whose first occurrence is reported. Without a pair of
    // quotes the place is left out.
    size_t quote = what.find('\'');
    size_t closing = quote == std::string::npos ? quote : what.find('\'', quote + 1);
    std::string token = closing == std::string::npos ? "" : what.substr(quote + 1, closing - quote - 1);
    size_t bracket = what.find("] ");
    throw SceneFileError(file + ": invalid JSON" + PlaceOf(*text, token) + ": " +
                         (bracket == std::string::npos ? what : what.substr(bracket + 2)));
  }
}

std::vector<GameObject*> SceneLoader::LoadScene(Engine& engine, const std::string& file) {
  TraceSpan span("scene load", file, "scene");
  return LoadSceneJson(engine, ParseFile(file), file);
}

std::vector<GameObject*> SceneLoader::LoadSceneJson(Engine& engine, const Json& document,
                                                    const std::string& file) {
  std::vector<GameObject*> roots = BuildSceneJson(engine, document, file);
  // Woken only after all of the file is built and checked, so an Awake finds the complete scene
  // with its fields set.
  for (GameObject* root : roots) root->WakeSubtree();
  return roots;
}

// Leaves the objects asleep, and the caller must wake each root once it is ready for the scene to
// run.
std::vector<GameObject*> SceneLoader::BuildScene(Engine& engine, const std::string& file) {
  TraceSpan span("scene build", file, "scene");
  return BuildSceneJson(engine, ParseFile(file), file);
}

void SceneLoader::SwapTemplateCache(TemplateCache& other) {
  // Swapping in an empty cache makes every template load afresh; a second swap with the same
  // object brings the old entries back.
  LoadedTemplates().swap(other);
}

// `files` is borrowed and must outlive the recording, which a call with nullptr ends. There is one
// recorder per process: a second call replaces the first list.
void SceneLoader::RecordFilesRead(std::vector<std::string>* files) {
  FilesReadRecord& record = FilesRead();
  std::lock_guard lock(record.mutex);
  record.files = files;
}

std::vector<GameObject*> SceneLoader::BuildSceneJson(Engine& engine, const Json& document,
                                                     const std::string& file) {
  ChainLink link(file);
  Builder builder(engine, engine.scene());
  std::vector<GameObject*> roots;
  // The scene may hold other roots already. With 8 before and a failure after 3 more, the catch
  // takes it from 11 back to 8.
  size_t rootsBefore = engine.scene().roots().size();
  try {
    roots = builder.BuildDocument(document, file);
    builder.ApplyFields();
    builder.CheckLoaded();
  } catch (...) {
    DestroyRootsAfter(engine.scene(), rootsBefore);  // leave nothing half-built behind
    throw;
  }
  return roots;
}

void SceneLoader::LoadSceneOrTemplate(Engine& engine, const std::string& file) {
  // Read here just to tell which kind it is; LoadTemplate parses the file again unless the
  // template is cached. A template lands in the asset scene and is not placed in the running one.
  Json document = ParseFile(file);
  if (document.is_object() && document.contains("roots"))
    LoadSceneJson(engine, document, file);
  else
    LoadTemplate(engine, file);
}

// Gives the one shared object of a template file, loading it when the cache has none. Its fields
// are applied and checked on their own, unlike an instance built into a scene, so required
// references must be set in the file itself.
GameObject& SceneLoader::LoadTemplate(Engine& engine, const std::string& path) {
  std::string full = Resources::PathOf(path);
  auto& cache = LoadedTemplates();
  if (auto found = cache.find(full); found != cache.end() && found->second) return *found->second;
  if (!FileIO::Exists(full)) throw SceneFileError(full + ": template not found");
  ChainLink link(full);
  Json document = ParseFile(full);
  if (document.is_object() && document.contains("roots"))
    throw SceneFileError(full + ": a template holds one object, not \"roots\"");
  Builder builder(engine, engine.assetScene());
  std::vector<GameObject*> roots;
  size_t rootsBefore = engine.assetScene().roots().size();
  try {
    roots = builder.BuildDocument(document, full);
    builder.ApplyFields();
    builder.CheckLoaded();
  } catch (...) {
    DestroyRootsAfter(engine.assetScene(), rootsBefore);
    throw;
  }
  // Entered only after all checks passed, so a failed template is tried again at the next call.
  // This also overwrites an entry whose object is gone.
  cache[full] = Ref<GameObject>(roots.front());
  return *roots.front();
}

std::string Resources::AssetsDir() {
  AssetsLocation::Search search = AssetsLocation::Locate();
  if (search.found()) return search.folder;
  // Nothing holds the assets (the executable reports that at start): the first folder tried still makes the
  // messages of whatever fails to load name a real place.
  return search.tried.empty() ? std::string("assets") : search.tried.front();
}

// Tries the path as written, then under the assets folder, then there with ".json" added:
// "props/tree" may become "assets/props/tree.json". The last guess is returned even if no such
// file exists, so callers test for it.
std::string Resources::PathOf(const std::string& path) {
  namespace fs = std::filesystem;
  if (fs::path(path).is_absolute() || FileIO::Exists(path)) return path;
  std::string base = AssetsDir() + "/" + path;
  if (FileIO::Exists(base)) return base;
  if (fs::path(path).extension() != ".json") return base + ".json";
  return base;
}

bool Resources::Exists(const std::string& path) {
  return FileIO::Exists(PathOf(path));
}

GameObject* Resources::Load(const std::string& path) {
  // A missing file gives null without a word, while one that fails to load is logged first.
  if (!Exists(path)) return nullptr;
  try {
    return &SceneLoader::LoadTemplate(Engine::Current(), path);
  } catch (const SceneFileError& error) {
    Log::Error(error.what());
    return nullptr;
  }
}

// Reads the file anew at each call. A missing or broken file gives a JSON null, so a caller must
// test for that before using the value.
Json Resources::LoadJson(const std::string& path) {
  if (!Exists(path)) return nullptr;
  try {
    return SceneLoader::ParseFile(PathOf(path));
  } catch (const SceneFileError& error) {
    Log::Error(error.what());
    return nullptr;
  }
}

// Drops only entries whose object has been destroyed, so live templates stay however little they
// are used. Returns the number dropped.
int Resources::UnloadUnusedAssets() {
  auto& cache = LoadedTemplates();
  int dropped = 0;
  for (auto it = cache.begin(); it != cache.end();) {
    // A cached template whose object is gone (its engine ended) is dead weight.
    if (!it->second) {
      it = cache.erase(it);
      ++dropped;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace engine
