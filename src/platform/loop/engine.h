#pragma once
// The frame loop. Per frame, in order: clocks → pending Starts → fixed steps (systems, then
// FixedUpdate) → systems before Update → Update → invokes and routines → tweens → LateUpdate and late
// systems → render → end-of-frame waits → destroy queue.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/loop/engine_system.h"
#include "platform/loop/invoke_scheduler.h"
#include "platform/routine/routine_scheduler.h"
#include "platform/scene/scene.h"

namespace engine {

struct EngineOptions {
  uint32_t seed = 12345;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
};

class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this thread's game (the most recently created one that still lives).
  static Engine& Current();
  static Engine* CurrentOrNull();
  // Makes `engine` this thread's current one while it lives (a scene loaded on another thread than the
  // one that made the engine; only one thread may use an engine at a time).
  class CurrentScope {
   public:
    explicit CurrentScope(Engine& engine);
    ~CurrentScope();
    CurrentScope(const CurrentScope&) = delete;
    CurrentScope& operator=(const CurrentScope&) = delete;

   private:
    Engine* saved_;
  };

  Scene& scene() { return scene_; }
  // Templates loaded from packaged resources live here; they never run.
  Scene& assetScene() { return assetScene_; }
  RoutineScheduler& routines() { return routines_; }
  InvokeScheduler& invokes() { return invokes_; }

  // The system of kind T, created on first use. Found by T's own number, without hashing.
  template <class T>
  T& System() {
    if (T* found = FindSystem<T>()) return *found;
    auto created = std::make_unique<T>();
    T& ref = *created;
    AddSystem(LookupTypeIdOf<T>(), std::move(created));
    return ref;
  }
  template <class T>
  T* FindSystem() {
    LookupTypeId id = LookupTypeIdOf<T>();
    return id < systemsById_.size() ? static_cast<T*>(systemsById_[id]) : nullptr;
  }

  // One frame of `realDelta` seconds of real time.
  void Frame(float realDelta);
  // Headless runs: frames of a fixed step.
  void RunFrames(int frames, float step = 1.0f / 60.0f);
  void RunSeconds(double seconds, float step = 1.0f / 60.0f);

  // Delivers OnApplicationPause(paused) to the systems and every component of active objects. Going
  // to the background also flushes the saves (FileSaver::Flush), so they are on disk before the
  // application may be ended. The runners run no frames while paused.
  void SetApplicationPaused(bool paused);
  // The run ends: delivers OnApplicationQuit to every component of active objects, then flushes the
  // saves. Returns false when some save could not be written (see FileSaver::Failures). Once only.
  bool StopApplication();
  bool applicationPaused() const { return paused_; }

  // False for a run nobody sees (a headless bot run): work that only shows things, such as figure
  // poses and fragments in flight, is left out, while what the game does stays the same. True unless set.
  void SetWatched(bool watched) { watched_ = watched; }
  bool watched() const { return watched_; }

  // Clock state (read through Time).
  struct Clock {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1;
    float maximumDeltaTime = 1.0f / 3.0f;
    double fixedAccumulator = 0;
    uint64_t frameCount = 0;
    uint64_t fixedStepCount = 0;
    bool inFixedStep = false;
  };
  Clock& clock() { return clock_; }
  int targetFrameRate = -1;
  bool quitRequested = false;

 private:
  void AddSystem(LookupTypeId id, std::unique_ptr<EngineSystem> system);
  void AdvanceClocks(float realDelta);
  void RunPendingStarts();
  void RunFixedSteps();
  template <class Call>
  void ForEachRunnable(Hook hook, const char* phaseName, Call call);
  template <class Phase>
  void ForEachSystem(const char* phaseName, Phase phase);
  template <class Hook>
  void ForEachAwokenActive(Hook hook);

  Engine* previous_;
  Scene scene_;
  Scene assetScene_{false};
  RoutineScheduler routines_;
  InvokeScheduler invokes_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemsById_;
  struct OrderedSystem {
    EngineSystem* system;
    std::string name;  // for traces
  };
  std::vector<OrderedSystem> orderedSystems_;
  Clock clock_;
  bool paused_ = false;
  bool stopped_ = false;
  bool watched_ = true;
};

}  // namespace engine
