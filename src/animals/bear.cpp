/*
 * Moves a bear through a cycle of routines: Find walks to a house trigger, Attack strikes, Escape
 * goes home and sleeps, then Find runs again. SwitchTo stores the next state and starts its
 * routine through StateIO. Find and Attack are linked by the physics callback: Find picks a
 * trigger object to walk to, but Attack strikes the house recorded by OnTriggerEnter.
 */
#include "animals/bear.h"

#include "animals/raider_search.h"
#include "platform/physics/collider.h"
#include "platform/scene/registry.h"
#include "village/state_out_of_range.h"
#include "village/tags.h"

void Bear::Start() {
  // Replaces any authored state, so the cycle begins with a search.
  currentState = State::Find;
  initPos = transform().position();
  if (auto start = StateIO()) start();
}

void Bear::OnTriggerEnter(engine::Collider& other) {
  if (!other.CompareTag(Tags::kHouseTrigger)) return;
  // The latest house trigger entered wins, even if Find was heading for another one.
  currentAttackHouse.Reset(other.gameObject().GetComponentInParent<House>());
}

std::function<void()> Bear::StateIO() {
  switch (currentState) {
    case State::Find:
      return [this] { StartRoutine(Find()); };
    case State::Attack:
      return [this] { StartRoutine(Attack()); };
    case State::Escape:
      return [this] { StartRoutine(Escape()); };
  }
  throw StateOutOfRange("Bear", static_cast<int>(currentState));
}

void Bear::SwitchTo(State next) {
  currentState = next;
  if (auto start = StateIO()) start();
}

void Bear::Play(const char* state) {
  if (animator) animator->Play(state);
}

void Bear::WalkTo(const engine::Vector3& point) {
  // Without an agent the bear does not move, yet the routines still wait on distances.
  if (agent) agent->SetDestination(point);
}

engine::Routine Bear::Find() {
  co_await engine::WaitForSeconds(kFirstSearchDelay);
  engine::Ref<engine::GameObject> target;
  // The target is chosen once. Only a target destroyed on the way (not one merely switched off) sends
  // the bear back to searching.
  while (!target) {
    co_await animals::SearchNearest(transform(), Tags::kHouseTrigger, kSearchPause, target);
    WalkTo(target->transform().position());
    Play("Walk");
    co_await engine::Until([this, &target] {
      // Tests the target before measuring, because it may be destroyed during the walk; the outer
      // loop then searches again.
      return !target || animals::DistanceBetween(transform(), target->transform()) <= kArrivalDistance;
    });
  }
  animals::LookAtForwardPoint(transform(), target->transform());
  SwitchTo(State::Attack);
  co_await engine::NextFrame();
}

engine::Routine Bear::Attack() {
  // A house destroyed as an object counts as no house.
  while (currentAttackHouse) {
    // Checked before each hit: a house at 3 points is struck, one at 2 is left for the player to
    // finish.
    if (currentAttackHouse->GetCurrentHp() <= kStandByHp) {
      // Out of the doorway, so that the player can reach the house's strike zone.
      StandAside(*currentAttackHouse);
      Play("Idle");
      co_await engine::Until(
          [this] { return !currentAttackHouse || currentAttackHouse->GetCurrentHp() == 0; });
      break;
    }
    Play("Attack");
    currentAttackHouse->TryAttackHouse(power);
    co_await engine::WaitForSeconds(kStrikeInterval);
  }
  // Reached at once when no house trigger was entered, which sends the bear home without a strike.
  SwitchTo(State::Escape);
  co_await engine::NextFrame();
}

void Bear::StandAside(const House& house) {
  const engine::Transform& at = house.transform();
  const engine::Vector3 offset = transform().position() - at.position();
  // Keeps the bear's depth along the house's forward axis and replaces its sideways offset. With
  // the house at the origin facing +z and its right along +x, a bear at (0.5, 0, 2) is sent to
  // (3.4, 0, 2).
  const float along = glm::dot(offset, at.forward());
  WalkTo(at.position() + at.forward() * along + at.right() * kStandAsideDistance);
}

engine::Routine Bear::Escape() {
  WalkTo(initPos);
  transform().LookAt(initPos);
  Play("Walk");
  // A radius is used because the agent may stop slightly short of the exact point.
  co_await engine::Until(
      [this] { return engine::math::Distance(transform().position(), initPos) <= kHomeDistance; });
  Play("Sleep");
  co_await engine::WaitForSeconds(kSleepSeconds);
  SwitchTo(State::Find);
}

VILLAGE_COMPONENT(Bear, fields) {
  fields.Field("power", &Bear::power)
      .Field("currentState", &Bear::currentState)
      .Field("agent", &Bear::agent)
      .Field("animator", &Bear::animator);
}
