/*
 * Keeps the squirrel moving with one endless routine that picks a point, runs, rests and repeats
 * until the agent is gone. Points are measured from the position stored in Start, so the runs do
 * not drift away.
 */
#include "animals/squirrel.h"

#include "platform/loop/random.h"
#include "platform/loop/time.h"
#include "platform/nav/nav_mesh.h"
#include "platform/scene/registry.h"

void Squirrel::Start() {
  home_ = transform().position();
  StartRoutine(Scurry());
}

bool Squirrel::PickNextPoint() {
  const engine::Vector2 offset = engine::Random::insideUnitCircle() * range;
  engine::NavMeshHit hit;
  // The circle's y becomes world z. With range 6 and sample radius 2, the point found can lie up
  // to 8 from home.
  if (!engine::NavMesh::SamplePosition(home_ + engine::Vector3(offset.x, 0, offset.y), kSampleRadius,
                                       engine::NavMesh::AllAreas, hit))
    return false;
  return agent->SetDestination(hit.position);
}

bool Squirrel::Arrived() const {
  // While a path is pending the remaining distance does not yet describe the new run, so that test
  // comes first.
  return !agent->pathPending() && agent->remainingDistance() <= agent->stoppingDistance + kArrivalSlack;
}

engine::Routine Squirrel::Scurry() {
  while (agent) {
    if (PickNextPoint()) {
      if (animator) animator->Play("Run");
      const double giveUpAt = engine::Time::time() + giveUpSeconds;
      co_await engine::Until(
          [this, giveUpAt] { return !agent || Arrived() || engine::Time::time() >= giveUpAt; });
    }
    if (animator) animator->Play("Idle");
    // Also reached when no point was found, which keeps the loop from retrying without yielding.
    co_await engine::WaitForSeconds(pause);
  }
}

VILLAGE_COMPONENT(Squirrel, fields) {
  fields.Field("range", &Squirrel::range)
      .Field("pause", &Squirrel::pause)
      .Field("giveUpSeconds", &Squirrel::giveUpSeconds)
      .Field("agent", &Squirrel::agent)
      .Field("animator", &Squirrel::animator);
}
