/*
 * Drives a game one frame at a time and keeps track of which engine is current on the thread.
 * Frame advances the clocks, then runs components, systems, invokes and routines in a fixed order
 * of phases. Components are reached through the scene's hook lists, systems through
 * orderedSystems_, which AddSystem keeps sorted by order(). Pausing and stopping happen outside
 * that order and deliver their callbacks to awoken components on active objects.
 */
#include "platform/loop/engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>

#include "platform/log/log.h"
#include "platform/loop/random.h"
#include "platform/storage/file_saver.h"
#include "platform/trace/trace.h"

namespace engine {
namespace {
// One per thread, so games on different threads do not see each other's engine.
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
  // Made current for the teardown, so that code it runs finds this engine through Current().
  current = this;
  routines_.StopAll();
  scene_.Clear();
  assetScene_.Clear();
  invokes_.Clear();
  // The raw pointers go before the systems they point to, so a FindSystem during the systems'
  // destruction gives null and not a dead system.
  orderedSystems_.clear();
  systemsById_.clear();
  while (!systems_.empty()) systems_.pop_back();  // the latest first
  // With A made before B, destroying B makes A current again; destroying an engine that is not
  // current leaves the current one in place.
  current = saved == this ? previous_ : saved;
}

Engine& Engine::Current() {
  if (!current) throw std::logic_error("no engine is running");
  return *current;
}

Engine* Engine::CurrentOrNull() {
  return current;
}

Engine::CurrentScope::CurrentScope(Engine& engine) : saved_(current) {
  current = &engine;
}

Engine::CurrentScope::~CurrentScope() {
  current = saved_;
}

namespace {
std::string ReadableTypeName(const std::type_info& type) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // 8 is the length of `engine::`, which is cut from the front only.
  if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
  return name;
}
}  // namespace

void Engine::AddSystem(LookupTypeId id, std::unique_ptr<EngineSystem> system) {
  EngineSystem* pointer = system.get();
  systems_.push_back(std::move(system));
  // Indexed by type id, with gaps: id 5 on an empty table makes six slots, five of them null until
  // their kinds are created.
  if (systemsById_.size() <= id) systemsById_.resize(id + 1, nullptr);
  systemsById_[id] = pointer;
  orderedSystems_.push_back({pointer, ReadableTypeName(typeid(*pointer))});
  // Stable, so systems with equal order() run in the order they were created.
  std::stable_sort(
      orderedSystems_.begin(), orderedSystems_.end(),
      [](const OrderedSystem& a, const OrderedSystem& b) { return a.system->order() < b.system->order(); });
}

template <class Phase>
void Engine::ForEachSystem(const char* phaseName, Phase phase) {
  if (!Trace::active()) {
    // By index, with the size read anew each time, because a phase may create a system and the
    // growth would invalidate iterators.
    for (size_t i = 0; i < orderedSystems_.size(); ++i) phase(*orderedSystems_[i].system);
    return;
  }
  TraceSpan phaseSpan(phaseName, "phase");
  for (size_t i = 0; i < orderedSystems_.size(); ++i) {
    TraceSpan span(orderedSystems_[i].name.c_str(), "system");
    phase(*orderedSystems_[i].system);
  }
}

template <class Call>
void Engine::ForEachRunnable(Hook hook, const char* phaseName, Call call) {
  TraceSpan span(phaseName, "phase");
  scene_.hookList(hook).Run(call);
}

void Engine::AdvanceClocks(float realDelta) {
  realDelta = std::max(0.0f, realDelta);
  clock_.frameCount++;
  clock_.unscaledDeltaTime = realDelta;
  clock_.unscaledTime += realDelta;
  // Only game time is capped and scaled. A 1 s hitch with a cap of 1/3 s and a timeScale of 0.5
  // gives a deltaTime of 0.167, while unscaledTime gains the full second. The cap also limits how
  // many fixed steps follow.
  clock_.deltaTime = std::min(realDelta, clock_.maximumDeltaTime) * clock_.timeScale;
  clock_.time += clock_.deltaTime;
}

void Engine::RunPendingStarts() {
  TraceSpan span("Start", "phase");
  scene_.hookList(Hook::PendingStart).Run([this](Component& component) {
    // Set before the hooks are refreshed and before Start, so the component already counts as
    // started while its own Start runs.
    component.started_ = true;
    scene_.RefreshHooks(component);
    component.Start();
  });
}

void Engine::RunFixedSteps() {
  clock_.fixedAccumulator += clock_.deltaTime;
  float frameDelta = clock_.deltaTime;
  // With frames of 1/60 s, the first leaves 0.0167 and takes no step; the second reaches 0.0333,
  // takes one step of 0.02 and carries 0.0133 over. The tolerance keeps rounding from delaying a
  // step that is due.
  while (clock_.fixedAccumulator >= clock_.fixedDeltaTime - 1e-7) {
    clock_.fixedAccumulator -= clock_.fixedDeltaTime;
    clock_.fixedStepCount++;
    clock_.inFixedStep = true;
    // Inside a step deltaTime reads as the fixed step; the frame's value is put back before the
    // waiting routines resume.
    clock_.deltaTime = clock_.fixedDeltaTime;
    TraceSpan step("fixed step", "phase");
    ForEachSystem("systems: fixed step", [&](EngineSystem& s) { s.OnFixedStep(clock_.fixedDeltaTime); });
    ForEachRunnable(Hook::FixedUpdate, "FixedUpdate", [](Component& c) { c.FixedUpdate(); });
    clock_.inFixedStep = false;
    clock_.deltaTime = frameDelta;
    routines_.ResumeFixedStepWaits();
  }
}

void Engine::Frame(float realDelta) {
  TraceSpan frame("frame", "frame");
  Engine* saved = current;
  current = this;
  AdvanceClocks(realDelta);
  // Runs once per frame, so a component that becomes pending during Update gets its Start in the
  // next frame.
  RunPendingStarts();
  RunFixedSteps();
  ForEachSystem("systems: before Update", [](EngineSystem& s) { s.OnBeforeUpdate(); });
  ForEachRunnable(Hook::Update, "Update", [](Component& c) { c.Update(); });
  {
    TraceSpan span("invokes and routines", "phase");
    invokes_.Run(clock_.time, clock_.unscaledTime);
    routines_.ResumeFrameWaits();
  }
  ForEachSystem("systems: after routines", [](EngineSystem& s) { s.OnAfterRoutines(); });
  ForEachRunnable(Hook::LateUpdate, "LateUpdate", [](Component& c) { c.LateUpdate(); });
  ForEachSystem("systems: late", [](EngineSystem& s) { s.OnLateUpdate(); });
  ForEachSystem("systems: render", [](EngineSystem& s) { s.OnRender(); });
  {
    TraceSpan span("end of frame", "phase");
    routines_.ResumeEndOfFrameWaits();
    ForEachSystem("systems: end of frame", [](EngineSystem& s) { s.OnEndOfFrame(); });
    scene_.ProcessDestroyQueue();
  }
  current = saved;
}

void Engine::RunFrames(int frames, float step) {
  // A quit requested during a frame takes effect once that frame is complete.
  for (int i = 0; i < frames && !quitRequested; ++i) Frame(step);
}

// One second at the default step divides to just under 60, which truncation alone would make 59;
// adding 0.5 first gives 60.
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
  // By index and with a null check, because the list can hold empty entries and a callback may
  // change it during the loop.
  for (size_t i = 0; i < components.size(); ++i) {
    Component* component = components[i];
    if (component && component->awoken_ && component->gameObject().activeInHierarchy()) hook(*component);
  }
  current = saved;
}

void Engine::SetApplicationPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  ForEachSystem("systems: application pause", [&](EngineSystem& s) { s.OnApplicationPause(paused); });
  ForEachAwokenActive([&](Component& c) { c.OnApplicationPause(paused); });
  // Comes after the callbacks so that saves they request are included.
  if (paused) FileSaver::Default().Flush();
}

bool Engine::StopApplication() {
  if (!stopped_) {
    // Set before the callbacks, so a call from inside OnApplicationQuit does not deliver it again.
    // Later calls skip the callbacks but still flush and return that flush's result.
    stopped_ = true;
    ForEachAwokenActive([](Component& c) { c.OnApplicationQuit(); });
  }
  return FileSaver::Default().Flush();
}

}  // namespace engine
