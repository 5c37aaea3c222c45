#include "animals/horse.h"

#include <optional>

#include "animals/raider_search.h"
#include "platform/core/math.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "village/state_out_of_range.h"
#include "village/tags.h"
#include "village/worker_task.h"

void Horse::Start() {
  currentState = State::Find;
  if (auto start = StateIO()) start();
}

void Horse::OnTriggerEnter(engine::Collider& other) {
  if (isFirstTime || !other.CompareTag(Tags::kWorkerTaskTrigger)) return;
  WorkerTask* task = other.gameObject().GetComponentInParent<WorkerTask>();
  if (!task) return;  // a stray tag: the horse stays free to take a real task
  task->ScaleCircle(kOutlineOnContact);
  task->TryTask();
  workerTask.Reset(task);
  isFirstTime = true;
}

std::function<void()> Horse::StateIO() {
  switch (currentState) {
    case State::Find:
      return [this] { StartRoutine(Find()); };
    case State::StandStill:
      return [this] { StartRoutine(StandStill()); };
    case State::Idle:
      return [this] { StartRoutine(Idle()); };
  }
  throw StateOutOfRange("Horse", static_cast<int>(currentState));
}

void Horse::SwitchTo(State next) {
  currentState = next;
  if (auto start = StateIO()) start();
}

void Horse::Play(const char* state) {
  if (animator) animator->Play(state);
}

void Horse::WalkTo(const engine::Vector3& point) {
  if (agent) agent->SetDestination(point);
}

engine::Routine Horse::Find() {
  co_await engine::WaitForSeconds(kFirstSearchDelay);
  engine::Ref<engine::GameObject> target;
  // Only a target destroyed on the way (not one merely switched off) sends the horse back to searching.
  while (!target) {
    co_await animals::SearchNearest(transform(), Tags::kWorkerTaskTrigger, kTaskSearchPause, target);
    WalkTo(target->transform().position());
    Play("Walk");
    co_await engine::Until([this, &target] {
      return !target || animals::DistanceBetween(transform(), target->transform()) <= kTaskArrivalDistance;
    });
  }
  Play("Attack");
  animals::LookAtForwardPoint(transform(), target->transform());
  SwitchTo(State::StandStill);
  co_await engine::NextFrame();
}

engine::Routine Horse::StandStill() {
  if (!workerTask) {
    // Reached the circle without stepping into any worker task: the horse stays put for good.
    co_await engine::WaitForSeconds(1);
    co_return;
  }
  WalkTo(transform().position());
  co_await engine::Until([this] { return !workerTask || workerTask->TryGetItem(); });
  if (!workerTask) co_return;  // the task was destroyed: nothing more to wait for
  engine::Ref<engine::GameObject> target;
  co_await animals::SearchNearest(transform(), Tags::kEscapeMan, kVillagerSearchPause, target);
  animals::LookAtForwardPoint(transform(), target->transform());
  if (agent) agent->speed = kChaseSpeed;
  Play("Walk");
  // Re-aims once the villager has moved on from where it was aimed at (a new destination plans a new
  // path), and every frame when close; a villager destroyed during the chase ends it like a reached one.
  std::optional<engine::Vector3> aimedAt;
  while (target) {
    const float distance = animals::DistanceBetween(transform(), target->transform());
    if (distance < kVillagerReachDistance) break;
    const engine::Vector3 at = target->transform().position();
    if (!aimedAt || distance < kCloseChaseDistance ||
        engine::math::Distance(at, *aimedAt) >= kReaimDistance) {
      WalkTo(at);
      aimedAt = at;
    }
    co_await engine::NextFrame();
  }
  WalkTo(transform().position());
  if (auto restart = StateIO()) restart();
  target.Reset();
  co_await engine::WaitForSeconds(kRestAfterReaching);
}

engine::Routine Horse::Idle() {
  co_await engine::NextFrame();
}

VILLAGE_COMPONENT(Horse, fields) {
  fields.Field("currentState", &Horse::currentState)
      .Field("agent", &Horse::agent)
      .Field("animator", &Horse::animator)
      .Field("workerTask", &Horse::workerTask);
}
