/*
 * Moves a vehicle along a straight, endlessly repeating tween and pauses that tween while
 * something stands in its lane. Drive starts the tween and stores its direction; each Update tests
 * the gathered objects against that direction and pauses or resumes on a change. SetGoalPos hides
 * the vehicle below a level, or puts it back at the start and drives again.
 */
#include "world/car.h"

#include <algorithm>

#include "platform/loop/time.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_cache.h"
#include "platform/tween/tweens.h"
#include "world/world_manager.h"

namespace {

// Beside the car's front half counts as in its way: it would be run over as the car moves on.
constexpr float kFrontHalf = 0.8f;

// Every navigation agent of the scene, active or not, gathered again only when its component list changed.
const std::vector<engine::NavMeshAgent*>& AllWalkers(const engine::Scene& scene) {
  thread_local engine::SceneCache<std::vector<engine::NavMeshAgent*>> cache;
  return cache.Get(scene, [](const engine::Scene& of, std::vector<engine::NavMeshAgent*>& walkers) {
    for (engine::Component* component : of.liveComponents())
      if (engine::NavMeshAgent* walker = component ? component->As<engine::NavMeshAgent>() : nullptr)
        walkers.push_back(walker);
  });
}

}  // namespace

void Car::Start() {
  if (car && start) car->SetPosition(start->position());
  Drive();
}

void Car::Drive() {
  if (!car || !goal) return;
  // A new drive replaces the one under way, which would otherwise keep pulling toward its old goal.
  drive_.Kill();
  // The new tween starts out running, so the flag must say so. If it stayed true with an obstacle
  // still ahead, Update would see no change and never pause the new tween.
  waiting_ = false;
  const engine::Vector3 way = goal->position() - car->position();
  // A car already at its goal has no direction to normalize, so it keeps the previous heading.
  if (glm::length(way) > 0.001f) heading_ = glm::normalize(way);
  // Each loop restarts from where the car stood when the drive began, which is why Start and
  // SetGoalPos place it at the start point first.
  drive_ = engine::Tweens::Move(*car, goal->position(), duration)
               .SetEase(engine::Ease::Linear)
               .SetLoops(-1, engine::LoopType::Restart);
}

// An object that has both a listed tag and a navigation agent is entered twice. If it then loses
// its tag, the walker entry still counts.
void Car::GatherStopObjects() {
  stopObjects_.clear();
  for (const std::string& tag : stopForTags)
    for (engine::GameObject* other : gameObject().scene().FindGameObjectsWithTag(tag))
      stopObjects_.push_back({engine::Ref<engine::GameObject>(other), true});
  if (stopsForWalkers)
    for (const engine::NavMeshAgent* walker : AllWalkers(gameObject().scene())) {
      engine::GameObject& object = walker->gameObject();
      if (walker->destroyRequested() || !object.activeInHierarchy()) continue;
      // The car's own agent is left out: at distance 0 it would lie inside the stop zone and hold
      // the car forever.
      if (!car || &object != &car->gameObject())
        stopObjects_.push_back({engine::Ref<engine::GameObject>(&object), false});
    }
  gatheredAt_ = engine::Time::time();
}

bool Car::SomethingAhead() {
  const double now = engine::Time::time();
  // Gathers on first use, when the clock has gone backwards, or when the list is old: one made at
  // 10.0 s still serves at 10.4 s and is replaced at 10.5 s.
  if (gatheredAt_ < 0 || now < gatheredAt_ || now - gatheredAt_ >= kRegatherSeconds) GatherStopObjects();
  const engine::Vector3 at = car->position();
  for (const StopObject& stop : stopObjects_) {
    const engine::GameObject* other = stop.object.get();
    // The list can be up to half a second old, so each entry is checked again before its current
    // position is used.
    if (!other || !other->activeInHierarchy() || other->destroyRequested() ||
        (stop.byTag && std::find(stopForTags.begin(), stopForTags.end(), other->tag) == stopForTags.end()))
      continue;
    engine::Vector3 offset = other->transform().position() - at;
    offset.y = 0;
    // Splits the flat offset into distance along the heading and distance to the side. With
    // heading (1, 0, 0) and the default sizes, an object at offset (3, 0, 1) blocks, one at (3, 0,
    // 2) is outside the lane, and one at (-0.5, 0, 1) blocks as it is beside the front half.
    const float along = glm::dot(offset, heading_);
    const float aside = glm::length(offset - heading_ * along);
    if (along > -kFrontHalf && along < stopDistance && aside < laneHalfWidth) return true;
  }
  return false;
}

void Car::Update() {
  if (!car || !car->gameObject().activeInHierarchy() || !drive_.IsActive()) return;
  const bool blocked = SomethingAhead();
  // The tween is touched only when the answer changes, not every frame.
  if (blocked == waiting_) return;
  waiting_ = blocked;
  if (blocked)
    drive_.Pause();
  else
    drive_.Play();
}

void Car::SetGoalPos(int levelCap) {
  int level = WorldManager::Instance ? WorldManager::Instance->GetLevel() : 0;
  if (car) {
    if (level < levelCap) {
      car->gameObject().SetActive(false);
    } else {
      car->gameObject().SetActive(true);
      if (start) car->SetPosition(start->position());
      Drive();
    }
  }
  float asReal = static_cast<float>(level);
  // Only an exact match moves the goal: with the default levels 2 and 4, reaching level 3 leaves
  // it where it is.
  if (goal && setLevel.size() > 0 && asReal == setLevel[0] && expandGoal1)
    goal->SetPosition(expandGoal1->position());
  else if (goal && setLevel.size() > 1 && asReal == setLevel[1] && expandGoal2)
    goal->SetPosition(expandGoal2->position());
}

VILLAGE_COMPONENT(Car, fields) {
  fields.Field("car", &Car::car)
      .Field("start", &Car::start)
      .Field("goal", &Car::goal)
      .Field("expandGoal1", &Car::expandGoal1)
      .Field("expandGoal2", &Car::expandGoal2)
      .Field("duration", &Car::duration)
      .Field("setLevel", &Car::setLevel)
      .Field("stopDistance", &Car::stopDistance)
      .Field("laneHalfWidth", &Car::laneHalfWidth)
      .Field("stopForTags", &Car::stopForTags)
      .Field("stopsForWalkers", &Car::stopsForWalkers);
}
