#include "play/progress_tracker.h"

#include <algorithm>

#include "world/chunk.h"
#include "world/craft_task.h"
#include "world/house.h"
#include "world/purchase_animal.h"

namespace play {

VillageCounts VillageCounts::Read(const engine::Scene& scene) {
  VillageCounts counts;
  scene.VisitObjects([&](engine::GameObject& object) {
    for (const Chunk* chunk : object.GetComponents<Chunk>()) {
      ++counts.chunksTotal;
      counts.chunks += chunk->IsUnlocked();
    }
    for (const CraftTask* craft : object.GetComponents<CraftTask>()) {
      ++counts.craftsTotal;
      counts.crafts += craft->GetCurrentStep() >= craft->StepCount();
    }
    for (const PurchaseAnimal* pen : object.GetComponents<PurchaseAnimal>()) {
      ++counts.pensTotal;
      counts.pens += pen->IsUnlocked();
    }
    for (const House* house : object.GetComponents<House>()) {
      ++counts.housesTotal;
      counts.houses += house->GetCurrentHp() <= 0;
      counts.housesHp += std::max(0, house->GetCurrentHp());
    }
  });
  return counts;
}

ProgressTracker::Signals ProgressTracker::SignalsOf(const Situation& situation, const VillageCounts& counts) {
  Signals signals;
  signals.carried = situation.carried;
  signals.exp = situation.exp;
  signals.housesHp = counts.housesHp;
  for (const BoardSpot& board : situation.boards) signals.prices += board.price;
  for (const CircleSpot& circle : situation.circles) signals.fill += circle.fill;
  return signals;
}

bool ProgressTracker::Progressed(const Signals& before, const Signals& now) {
  // Carried amounts move with pick-ups (up) and payments (down); a pen paid from a counter shows as
  // a lower price.
  return now.carried != before.carried || now.exp > before.exp || now.housesHp < before.housesHp ||
         now.prices < before.prices || now.fill > before.fill;
}

void ProgressTracker::CloseStretch(double now) {
  const double gap = now - lastProgress_;
  if (gap >= kIdleGrace) {
    idleSeconds_ += gap;
    levelIdle_ += gap;
  }
  longestIdle_ = std::max(longestIdle_, gap);
  levelLongest_ = std::max(levelLongest_, gap);
  lastProgress_ = now;
}

void ProgressTracker::Observe(const Situation& situation, const VillageCounts& counts, double now) {
  const Signals signals = SignalsOf(situation, counts);
  counts_ = counts;
  if (!started_) {
    started_ = true;
    last_ = signals;
    level_ = situation.level;
    lastProgress_ = now;
    return;
  }
  if (Progressed(last_, signals)) CloseStretch(now);
  last_ = signals;
  if (level_ < 1) level_ = situation.level;  // the world manager had not started yet
  if (situation.level > level_) {
    level_ = situation.level;
    LevelMark mark;
    mark.level = level_;
    mark.gameSeconds = now;
    mark.chunks = counts.chunks;
    mark.crafts = counts.crafts;
    mark.pens = counts.pens;
    mark.idleSeconds = levelIdle_;
    mark.longestIdleSeconds = levelLongest_;
    levels_.push_back(mark);
    levelIdle_ = levelLongest_ = 0;
  }
}

void ProgressTracker::Finish(double now) {
  const double gap = now - lastProgress_;
  if (gap >= kIdleGrace) {
    idleSeconds_ += gap;
    levelIdle_ += gap;
  }
  longestIdle_ = std::max(longestIdle_, gap);
  levelLongest_ = std::max(levelLongest_, gap);
}

}  // namespace play
