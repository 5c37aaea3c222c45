#pragma once
// Reloads a running scene in place when its files change on disk: the scene file, every template and data
// asset it pulls in (as the loader read them), and the table files of the given folders.
//
//   SceneReloader reloader(engine, "assets/scenes/village.json", options);
//   reloader.BeginRecording();  SceneLoader::LoadScene(engine, file);      // notes the files read
//   each frame: engine.Frame(step); reloader.AfterFrame();
//
// A reload builds the new scene beside the old one without waking it. When that fails, the old scene runs on
// untouched and a panel shows the loader's message (file, line and column, object path, field) until a later
// reload succeeds; nothing of the new scene has run, so nothing of it is saved. When it succeeds, the old
// scene ends as a run does (its last saves are written and waited for), goes, the new one wakes and reads the
// data folder's records again, and objects with the kept tags are put back where they stood after its first
// frame. One log line tells ("reloaded village.json in 38 ms").
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/multicast.h"
#include "platform/scene/reload/file_watcher.h"
#include "platform/scene/reload/reload_panel.h"

namespace engine {

class Engine;

class SceneReloader {
 public:
  struct Options {
    std::vector<std::string> keepPoseOfTags = {"Player"};
    std::vector<std::string> tableFolders;  // every JSON file under these is watched too
  };

  SceneReloader(Engine& engine, std::string scenePath, Options options);
  ~SceneReloader();
  SceneReloader(const SceneReloader&) = delete;
  SceneReloader& operator=(const SceneReloader&) = delete;

  // From the scene's first load to the end of its first frame: notes every file it reads.
  void BeginRecording();
  // After each frame: watches from the first frame on, reloads once a change has settled, and puts the kept
  // objects back one frame after a reload.
  void AfterFrame();
  // Reloads now. False when the files do not load: the old scene runs on and the panel shows why.
  bool Reload();

  // The message of the last failed reload ("" after a good one).
  const std::string& problem() const { return problem_; }
  const ReloadPanel& panel() const { return panel_; }
  int reloads() const { return reloads_; }
  double lastReloadMilliseconds() const { return lastMilliseconds_; }
  std::vector<std::string> watchedFiles() const { return watched_; }

  // Raised before a reload reads the files again: what the game reads once per run and keeps (the text table,
  // the sound tables) drops it, so that the new scene reads the edited files.
  static Multicast<>& BeforeReload();

  // A change is acted on once no other came for this long (an editor's save may be several writes).
  static constexpr std::chrono::milliseconds kSettle{30};

 private:
  struct KeptPose;
  void StopRecording();
  void WatchFiles();
  void EndOldScene(size_t roots);
  std::vector<KeptPose> TakePoses() const;
  void PutPosesBack();

  Engine& engine_;
  std::string scenePath_;
  Options options_;
  FileWatcher watcher_;
  std::vector<std::string> recorded_;  // files read while recording
  std::vector<std::string> watched_;
  bool recording_ = false;
  bool changed_ = false;
  std::chrono::steady_clock::time_point lastChange_;
  std::string problem_;
  ReloadPanel panel_;
  std::vector<KeptPose> keptPoses_;
  bool posesPending_ = false;
  int reloads_ = 0;
  double lastMilliseconds_ = 0;
};

}  // namespace engine
