#pragma once
// Keeps the navigation mesh of the village's next level-up baked ahead, so that the level-up finds it
// ready instead of baking on its frame. The geometry a level-up bakes is today's navigation sources
// with what the level-up shows and hides (WorldManager::ActivityAfterLevelUp). It is gathered again
// whenever the sources have changed (a chunk, a craft step, a pen, a level-up, a house shaken by a
// strike) and then stood still for kStillSeconds, so that a shape caught growing in or shaking is
// not what is baked; the surface bakes each new geometry on its worker, a later one superseding it.
// A gathering is skipped when the sources' fingerprint is the last gathering's (a house back where it
// stood after a strike's shake).
#include <cstdint>

#include "platform/nav/nav_source_watch.h"

namespace engine {
class NavMeshSurface;
}
class WorldManager;

class LevelUpBakeAhead {
 public:
  static constexpr double kStillSeconds = 0.25;
  // The sources are looked at this often (game time), not every frame: the look walks every source.
  static constexpr double kLookSeconds = 0.1;

  // Once a frame, after the frame's changes; `now` is the game time.
  void Update(const WorldManager& manager, engine::NavMeshSurface& surface, double now);

  // Gatherings so far (and those skipped), and the key of the last geometry asked for (0: none).
  long long gatherings() const { return gatherings_; }
  long long skipped() const { return skipped_; }
  std::uint64_t lastKey() const { return lastKey_; }

 private:
  void Gather(const WorldManager& manager, engine::NavMeshSurface& surface);

  engine::NavSourceWatch watch_;
  engine::NavSourceWatch::Reading seen_;
  int seenLevel_ = -1;
  double stillSince_ = 0;
  double nextLook_ = 0;
  bool due_ = false;  // changed since the last gathering
  std::uint64_t gatheredFingerprint_ = 0;
  long long gatherings_ = 0;
  long long skipped_ = 0;
  std::uint64_t lastKey_ = 0;
};
