/*
 * Swaps a running scene for a fresh build of its files once one of them has changed on disk.
 * AfterFrame drives it: it ends a recording and hands the files read to the watcher, puts kept
 * poses back, polls for changes and calls Reload when they have settled. Reload builds the new
 * roots behind the old ones in the same scene, so a failed build only has to take its own part
 * down again. On success the old roots go before the new ones wake, and flags leave the remaining
 * work to the next AfterFrame.
 */
#include "platform/scene/reload/scene_reloader.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>

#include "platform/log/log.h"
#include "platform/loop/engine.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/transform.h"
#include "platform/storage/file_saver.h"
#include "platform/trace/trace.h"

namespace engine {

// The objects themselves go with the old scene, so tag and index say which new object takes the
// pose: index 0 of "Player" goes to the first active Player found.
struct SceneReloader::KeptPose {
  std::string tag;
  size_t index = 0;  // among the objects with the tag, in scene order
  Vector3 position{0};
  Quaternion rotation{};
};

Multicast<>& SceneReloader::BeforeReload() {
  static Multicast<> event;
  return event;
}

SceneReloader::SceneReloader(Engine& engine, std::string scenePath, Options options)
    : engine_(engine), scenePath_(std::move(scenePath)), options_(std::move(options)) {
  if (std::string error; !watcher_.ok(&error)) Log::Error("--watch: " + error);
}

SceneReloader::~SceneReloader() {
  // The loader holds a pointer to recorded_, which must be taken back before that member is gone.
  StopRecording();
}

void SceneReloader::BeginRecording() {
  recorded_.clear();
  recording_ = true;
  SceneLoader::RecordFilesRead(&recorded_);
}

void SceneReloader::StopRecording() {
  if (!recording_) return;
  SceneLoader::RecordFilesRead(nullptr);
  recording_ = false;
}

void SceneReloader::WatchFiles() {
  // The set drops repeats, since a file may be noted more than once in a recording.
  std::set<std::string> files(recorded_.begin(), recorded_.end());
  files.insert(scenePath_);
  for (const std::string& folder : options_.tableFolders) {
    std::error_code error;
    // A folder that cannot be opened sets `error` and is passed over.
    for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
      if (it->is_regular_file() && it->path().extension() == ".json") files.insert(it->path().string());
  }
  watched_.assign(files.begin(), files.end());
  watcher_.Watch(watched_);
}

void SceneReloader::AfterFrame() {
  if (recording_) {
    StopRecording();
    WatchFiles();
  }
  // Before the poll: a Reload further down sets posesPending_ again, and those poses must wait
  // until the new scene has run a frame.
  if (posesPending_) PutPosesBack();
  if (!watcher_.Poll().empty()) {
    changed_ = true;
    lastChange_ = std::chrono::steady_clock::now();
  }
  // Each further change moves lastChange_ on: writes seen at 0 ms and 20 ms bring the reload no
  // sooner than 50 ms.
  if (changed_ && std::chrono::steady_clock::now() - lastChange_ >= kSettle) {
    changed_ = false;
    Reload();
  }
}

std::vector<SceneReloader::KeptPose> SceneReloader::TakePoses() const {
  std::vector<KeptPose> poses;
  for (const std::string& tag : options_.keepPoseOfTags) {
    const std::vector<GameObject*> objects = engine_.scene().FindGameObjectsWithTag(tag);
    for (size_t i = 0; i < objects.size(); ++i)
      poses.push_back({tag, i, objects[i]->transform().position(), objects[i]->transform().rotation()});
  }
  return poses;
}

void SceneReloader::PutPosesBack() {
  posesPending_ = false;
  for (const KeptPose& pose : keptPoses_) {
    const std::vector<GameObject*> objects = engine_.scene().FindGameObjectsWithTag(pose.tag);
    if (pose.index < objects.size())
      objects[pose.index]->transform().SetPositionAndRotation(pose.position, pose.rotation);
  }
  keptPoses_.clear();
}

// The old scene ends as a run does: what it keeps in the data folder is written and waited for; then it goes.
void SceneReloader::EndOldScene(size_t roots) {
  // A copy, so that a quit hook adding a root does not disturb the walk.
  const std::vector<Transform*> old(engine_.scene().roots().begin(), engine_.scene().roots().begin() + roots);
  std::function<void(GameObject&)> quit = [&](GameObject& object) {
    if (!object.activeInHierarchy()) return;
    for (const auto& component : object.components())
      if (component->awoken()) component->OnApplicationQuit();
    for (size_t i = 0; i < object.transform().children().size(); ++i)
      quit(object.transform().children()[i]->gameObject());
  };
  for (Transform* root : old) quit(root->gameObject());
  if (!FileSaver::Default().Flush())
    Log::Error("reload: the old scene's last saves could not all be written");
  engine_.scene().DestroyFirstRoots(roots);
}

bool SceneReloader::Reload() {
  TraceSpan span("scene reload", scenePath_, "scene");
  const auto started = std::chrono::steady_clock::now();
  Engine::CurrentScope current(engine_);
  const std::string name = std::filesystem::path(scenePath_).filename().string();
  // Asset roots past this count come from this attempt and are destroyed if it fails.
  const size_t oldAssetRoots = engine_.assetScene().roots().size();
  SceneLoader::TemplateCache oldTemplates;
  SceneLoader::SwapTemplateCache(oldTemplates);  // every template is read afresh
  BeforeReload().Invoke();
  BeginRecording();
  std::vector<GameObject*> built;
  try {
    built = SceneLoader::BuildScene(engine_, scenePath_);
  } catch (const std::exception& error) {
    StopRecording();
    // The templates this attempt read go; the old scene keeps its own.
    while (engine_.assetScene().roots().size() > oldAssetRoots)
      engine_.assetScene().DestroyImmediate(engine_.assetScene().roots().back()->gameObject());
    // The second swap puts the old scene's templates back in use.
    SceneLoader::SwapTemplateCache(oldTemplates);
    problem_ = dynamic_cast<const SceneFileError*>(&error) ? error.what()
                                                           : scenePath_ + ": loading failed: " + error.what();
    Log::Error("reload of " + name + " failed, the last good scene runs on: " + problem_);
    panel_.Show(engine_, problem_);
    // What the old scene read stays watched, and a template newly named by the broken file too, for its fix.
    recorded_.insert(recorded_.end(), watched_.begin(), watched_.end());
    WatchFiles();
    return false;
  }
  keptPoses_ = TakePoses();
  panel_.Hide();
  // New roots are appended, so with 12 roots of which 4 were built, the first 8 are the old scene.
  EndOldScene(engine_.scene().roots().size() - built.size());
  // Templates of the old scene that the new one did not read again are dead weight now.
  for (auto& [file, object] : oldTemplates)
    if (object) engine_.assetScene().DestroyImmediate(*object);
  for (GameObject* root : built) root->WakeSubtree();
  StopRecording();
  recording_ = true;  // and the new scene's first frame: AfterFrame watches what it all read
  // Not BeginRecording, which would clear the list and lose what the build has read.
  SceneLoader::RecordFilesRead(&recorded_);
  posesPending_ = true;
  problem_.clear();
  ++reloads_;
  lastMilliseconds_ =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char line[64];
  std::snprintf(line, sizeof line, " in %.0f ms", lastMilliseconds_);
  Log::Info("reloaded " + name + line);
  return true;
}

}  // namespace engine
