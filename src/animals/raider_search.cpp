/*
 * Finds targets for the raiders by listing the tagged objects, sorting them by distance and taking
 * the first. SearchNearest wraps that in a polling coroutine that hands its result back through a
 * reference.
 */
#include "animals/raider_search.h"

#include <algorithm>

#include "platform/loop/engine.h"

namespace animals {

std::vector<engine::GameObject*> NearestFirstWithTag(std::string_view tag, const engine::Vector3& from) {
  struct Candidate {
    float distance;
    engine::GameObject* object;
  };
  std::vector<Candidate> candidates;
  for (engine::GameObject* object : engine::Engine::Current().scene().FindGameObjectsWithTag(tag))
    candidates.push_back({engine::math::Distance(from, object->transform().position()), object});
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
  std::vector<engine::GameObject*> sorted;
  sorted.reserve(candidates.size());
  for (const Candidate& candidate : candidates) sorted.push_back(candidate.object);
  return sorted;
}

// The references self and found are used across pauses, so both must outlive the routine; tag is a
// copy and lives in its frame.
engine::Routine SearchNearest(const engine::Transform& self, std::string tag, double pause,
                              engine::Ref<engine::GameObject>& found) {
  found.Reset();
  while (!found) {
    std::vector<engine::GameObject*> candidates = NearestFirstWithTag(tag, self.position());
    found.Reset(candidates.empty() ? nullptr : candidates.front());
    // The pause also follows a successful find, so a result arrives after at least one pause. The
    // loop test then notices an object destroyed meanwhile and searches again.
    co_await engine::WaitForSeconds(pause);
  }
}

void LookAtForwardPoint(engine::Transform& self, const engine::Transform& target) {
  self.LookAt(target.forward());
}

float DistanceBetween(const engine::Transform& a, const engine::Transform& b) {
  return engine::math::Distance(a.position(), b.position());
}

}  // namespace animals
