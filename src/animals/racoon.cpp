/*
 * Drives a four-state loop in which a coroutine ends by naming the next state and starting its
 * coroutine through SwitchTo. The trigger callbacks run beside that loop and meet it in _subTask:
 * entering a task circle sets it, Find and Steal read it, and Idle clears it for the next round.
 * Steal falls back to Find when no task is known, and Find goes straight to Idle when the crop's
 * parent was switched off. Targets are held as Refs because crops, items and tasks can be
 * destroyed while a routine waits.
 */
#include "animals/racoon.h"

#include "animals/raider_search.h"
#include "platform/loop/engine.h"
#include "platform/loop/random.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "resources/object_pool.h"
#include "village/state_out_of_range.h"
#include "village/sub_task.h"
#include "village/tags.h"

namespace {
SubTask* TaskAbove(engine::Collider& collider) {
  return collider.gameObject().GetComponentInParent<SubTask>();
}
}  // namespace

UnmatchedCropType::UnmatchedCropType(CropType value)
    : std::invalid_argument("stealResource: unmatched value " + CropTypeName(value) + " (" +
                            std::to_string(static_cast<int>(value)) + "); a racoon raids Cabbage or Carrot"),
      value_(value) {}

// Overwrites whatever state was authored, so a racoon begins with a search.
void Racoon::Start() {
  currentState = State::Find;
  if (auto start = StateIO()) start();
}

void Racoon::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::kTaskTrigger)) return;
  // A tagged collider with no SubTask above it resets the reference to null, which also drops a
  // task entered earlier.
  _subTask.Reset(TaskAbove(other));
  if (_subTask) _subTask->ScaleCircle(kOutlineInside);
}

void Racoon::OnTriggerStay(engine::Collider& other) {
  if (!other.CompareTag(Tags::kTaskTrigger)) return;
  // Works on the task above the collider being touched, not on _subTask, so filling goes on even
  // where the two differ.
  if (SubTask* task = TaskAbove(other)) task->TryTask();
}

void Racoon::OnTriggerExit(engine::Collider& other) {
  if (!other.CompareTag(Tags::kTaskTrigger)) return;
  if (SubTask* task = TaskAbove(other)) task->ScaleCircle(kOutlineOutside);
}

// The state is read now, not when the action runs: each lambda is tied to one routine, and a later
// change of currentState does not alter it. The throw is reached only by an integer that names no
// state, such as 4.
std::function<void()> Racoon::StateIO() {
  switch (currentState) {
    case State::Find:
      return [this] { StartRoutine(Find()); };
    case State::Steal:
      return [this] { StartRoutine(Steal()); };
    case State::Escape:
      return [this] { StartRoutine(Escape()); };
    case State::Idle:
      return [this] { StartRoutine(Idle()); };
  }
  throw StateOutOfRange("Racoon", static_cast<int>(currentState));
}

std::string Racoon::SwitchTargetFarm() const {
  switch (stealResource) {
    case CropType::Cabbage:
      return Tags::kCabbage;
    case CropType::Carrot:
      return Tags::kCarrot;
    default:
      throw UnmatchedCropType(stealResource);
  }
}

std::string Racoon::SwitchTargetResource() const {
  switch (stealResource) {
    case CropType::Cabbage:
      return Tags::kCabbageItem;
    case CropType::Carrot:
      return Tags::kCarrotItem;
    default:
      throw UnmatchedCropType(stealResource);
  }
}

// The next routine is started while the calling one is still alive. Callers therefore do nothing
// afterwards but yield one frame and end; further work there would overlap with the new state.
void Racoon::SwitchTo(State next) {
  currentState = next;
  if (auto start = StateIO()) start();
}

void Racoon::Play(const char* state) {
  if (animator) animator->Play(state);
}

void Racoon::WalkTo(const engine::Vector3& point) {
  if (agent) agent->SetDestination(point);
}

// A known task decides for Steal at once. Without one, the crop's direct parent is checked: active
// means Steal, which then returns to Find, while inactive means Idle, with its five-second rest
// before the next search.
Racoon::State Racoon::StateAfterArrivingAt(const engine::GameObject& crop) const {
  if (_subTask) return State::Steal;
  // A crop at the top of the scene has no parent to be switched off: it counts as standing.
  const engine::Transform* parent = crop.transform().parent();
  return !parent || parent->gameObject().activeSelf() ? State::Steal : State::Idle;
}

engine::Routine Racoon::Find() {
  co_await engine::WaitForSeconds(kFirstSearchDelay);
  engine::Ref<engine::GameObject> target;
  // Only a target destroyed on the way (not one merely switched off) sends the racoon back to searching.
  while (!target) {
    // The search ends only with a live target, so the next line can use it unchecked. The target
    // may still vanish during the walk, which is why the wait below tests it before measuring the
    // distance.
    co_await animals::SearchNearest(transform(), SwitchTargetFarm(), kSearchPause, target);
    WalkTo(target->transform().position());
    Play("Walk");
    co_await engine::Until([this, &target] {
      return !target || animals::DistanceBetween(transform(), target->transform()) <= kCropArrivalDistance;
    });
  }
  Play("Attack");
  animals::LookAtForwardPoint(transform(), target->transform());
  SwitchTo(StateAfterArrivingAt(*target));
  co_await engine::NextFrame();
}

engine::Routine Racoon::Steal() {
  // The null test comes first because the task can be destroyed between two polls. The wait thus
  // ends for two reasons, and the check below tells them apart.
  if (_subTask) co_await engine::Until([this] { return !_subTask || _subTask->TryGetItem(); });
  if (!_subTask) {
    // No task known (or it was destroyed while filling): look for a crop again.
    SwitchTo(State::Find);
    co_await engine::NextFrame();
    co_return;
  }
  // The list is taken once, so items that appear later are not followed in this raid. Refs are
  // needed because an item can be destroyed during the pause or while the racoon is after another
  // one.
  std::vector<engine::Ref<engine::GameObject>> items;
  for (engine::GameObject* item :
       engine::Engine::Current().scene().FindGameObjectsWithTag(SwitchTargetResource()))
    items.emplace_back(item);
  co_await engine::WaitForSeconds(kSearchPause);
  for (const engine::Ref<engine::GameObject>& item : items) {
    if (!item) continue;
    animals::LookAtForwardPoint(transform(), item->transform());
    Play("Walk");
    WalkTo(item->transform().position());
    // Waits for the item to be gone, not for arrival: the racoon keeps to this item until it is
    // destroyed or inactive in the scene.
    co_await engine::Until([&item] { return !item || !item->activeInHierarchy(); });
  }
  co_await engine::WaitForSeconds(kAfterLastItem);
  Play("Death");
  SwitchTo(State::Escape);
  co_await engine::NextFrame();
}

const engine::Transform* Racoon::ChooseEscapePoint() const {
  if (respawn.empty()) return nullptr;
  // With three points the index is 0, 1 or 2, which relies on Range leaving out its upper bound.
  // The result is also null when the chosen Ref is empty.
  return respawn[engine::Random::Range(0, static_cast<int>(respawn.size()))].get();
}

engine::Routine Racoon::Escape() {
  Play("Run");
  // Without a usable escape point the racoon vanishes where it stands.
  const engine::Transform* point = ChooseEscapePoint();
  // The position is copied, so the wait below does not depend on the escape point staying alive.
  // With no point the goal is the racoon's own position: distance 0 is within 0.3 and the wait is
  // over.
  const engine::Vector3 goal = point ? point->position() : transform().position();
  WalkTo(goal);
  if (agent) agent->speed = kEscapeSpeed;
  co_await engine::Until([this, goal] {
    return engine::math::Distance(transform().position(), goal) <= kEscapeArrivalDistance;
  });
  Play("Death");
  PuffSmoke();
  if (model) model->SetActive(false);
  // From vanishing to the next search takes 10.5 s away, 5 s of rest in Idle and the 0.5 s delay
  // in Find, 16 s in all.
  co_await engine::WaitForSeconds(kTimeAway);
  SwitchTo(State::Idle);
  co_await engine::NextFrame();
}

void Racoon::PuffSmoke() {
  if (!smokePs) return;
  engine::GameObject& puff = ObjectPool::instance().GetGameObject(
      smokePs->gameObject(), transform().position(), transform().rotation());
  if (auto* effect = puff.GetComponent<engine::ParticleSystem>()) effect->Play();
  // The delayed call holds a Ref and not the racoon, so it still works if the racoon is gone by
  // then, and it skips the release if the puff itself was destroyed.
  engine::Ref<engine::GameObject> release(&puff);
  engine::Tweens::DelayedCall(kSmokeLifetime, [release] {
    if (release) ObjectPool::instance().ReleaseGameObject(*release);
  });
}

void Racoon::Respown() {
  PuffSmoke();
  if (model) model->SetActive(true);
}

engine::Routine Racoon::Idle() {
  Respown();
  // Without this reset the old task would make StateAfterArrivingAt choose Steal at the next crop,
  // wherever that crop stands.
  _subTask.Reset();
  if (agent) agent->speed = kSpeedAfterReturn;
  Play("Idle");
  co_await engine::WaitForSeconds(kRestBeforeSearch);
  SwitchTo(State::Find);
  co_await engine::NextFrame();
}

VILLAGE_COMPONENT(Racoon, fields) {
  fields.Field("currentState", &Racoon::currentState)
      .Field("agent", &Racoon::agent)
      .Field("animator", &Racoon::animator)
      .Field("model", &Racoon::model)
      .Field("smokePs", &Racoon::smokePs)
      .Field("respawn", &Racoon::respawn)
      .Field("stealResource", &Racoon::stealResource);
}
