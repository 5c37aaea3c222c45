#include "platform/loop/engine.h"

#include <algorithm>

#include "platform/log/log.h"
#include "platform/loop/random.h"
#include "platform/storage/file_saver.h"

namespace engine {
namespace {
thread_local Engine* current = nullptr;
}

Engine::Engine(EngineOptions options) : previous_(current) {
  current = this;
  clock_.fixedDeltaTime = options.fixedDeltaTime;
  clock_.maximumDeltaTime = options.maximumDeltaTime;
  Random::InitState(options.seed);
}

Engine::~Engine() {
  Engine* saved = current;
  current = this;
  routines_.StopAll();
  scene_.Clear();
  assetScene_.Clear();
  invokes_.Clear();
  orderedSystems_.clear();
  systems_.clear();
  current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() { return current; }

void Engine::AddSystem(std::type_index key, std::unique_ptr<EngineSystem> system) {
  EngineSystem* pointer = system.get();
  systems_[key] = std::move(system);
  orderedSystems_.push_back(pointer);
  std::stable_sort(orderedSystems_.begin(), orderedSystems_.end(),
                   [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
}

template <class Phase>
void Engine::ForEachSystem(Phase phase) {
  for (size_t i = 0; i < orderedSystems_.size(); ++i) phase(*orderedSystems_[i]);
}

template <class Hook>
void Engine::ForEachRunnable(Hook hook) {
  const auto& components = scene_.liveComponents();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i];
    if (component && component->started() && component->isActiveAndEnabled()) hook(*component);
  }
}

void Engine::AdvanceClocks(float realDelta) {
  realDelta = std::max(0.0f, realDelta);
  clock_.frameCount++;
  clock_.unscaledDeltaTime = realDelta;
  clock_.unscaledTime += realDelta;
  clock_.deltaTime = std::min(realDelta, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;
}

void Engine::RunPendingStarts() {
  const auto& components = scene_.liveComponents();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i];
    if (component && component->awoken_ && !component->started_ && component->isActiveAndEnabled()) {
      component->started_ = true;
      component->Start();
    }
  }
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.deltaTime;
  float frameDelta = clock_.deltaTime;
  while (clock_.fixedAccumulator >= clock_.fixedDeltaTime - 1e-7) {
    clock_.fixedAccumulator -= clock_.fixedDeltaTime;
    clock_.fixedStepCount++;
    clock_.inFixedStep = true;
    clock_.deltaTime = clock_.fixedDeltaTime;
    ForEachSystem([&](EngineSystem& s) { s.OnFixedStep(clock_.fixedDeltaTime); });
    ForEachRunnable([](Component& c) { c.FixedUpdate(); });
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDelta;
    routines_.ResumeFixedStepWaits();
  }
}

void Engine::Frame(float realDelta) {
  Engine* saved = current;
  current = this;
  AdvanceClocks(realDelta);
  RunPendingStarts();
  RunFixedSteps();
  ForEachSystem([](EngineSystem& s) { s.OnBeforeUpdate(); });
  ForEachRunnable([](Component& c) { c.Update(); });
  invokes_.Run(clock_.time, clock_.unscaledTime);
  routines_.ResumeFrameWaits();
  ForEachSystem([](EngineSystem& s) { s.OnAfterRoutines(); });
  ForEachRunnable([](Component& c) { c.LateUpdate(); });
  ForEachSystem([](EngineSystem& s) { s.OnLateUpdate(); });
  ForEachSystem([](EngineSystem& s) { s.OnRender(); });
  routines_.ResumeEndOfFrameWaits();
  ForEachSystem([](EngineSystem& s) { s.OnEndOfFrame(); });
  scene_.ProcessDestroyQueue();
  current = saved;
}

void Engine::RunFrames(int frames, float step) {
  for (int i = 0; i < frames && !quitRequested; ++i) Frame(step);
}

void Engine::RunSeconds(double seconds, float step) {
  // Count frames from the step so that float drift does not add or drop one.
  int frames = static_cast<int>(seconds / step + 0.5);
  RunFrames(frames, step);
}

template <class Hook>
void Engine::ForEachAwokenActive(Hook hook) {
  Engine* saved = current;
  current = this;
  const auto& components = scene_.liveComponents();
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i];
    if (component && component->awoken_ && component->gameObject().activeInHierarchy()) hook(*component);
  }
  current = saved;
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ForEachSystem([&](EngineSystem& s) { s.OnApplicationPause(paused); });
  ForEachAwokenActive([&](Component& c) { c.OnApplicationPause(paused); });
  if (paused) FileSaver::Default().Flush();
}

bool Engine::StopApplication() {
  if (!stopped_) {
    stopped_ = true;
    ForEachAwokenActive([](Component& c) { c.OnApplicationQuit(); });
  }
  return FileSaver::Default().Flush();
}

}  // namespace engine
