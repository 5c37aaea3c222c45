#pragma once
// The one definition of a finished village: every house down, every land chunk paid, every rebuild
// built to its last step and every animal pen bought. Counted over the whole scene, shown or not, so
// that the completion card, its log line, the HUD's "still to do" line, autoplay and the recorder
// all agree on the same moment.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/scene.h"

struct VillageProgress {
  int houses = 0, housesTotal = 0;  // destroyed
  int housesHp = 0;                 // hit points left over all houses
  int chunks = 0, chunksTotal = 0;
  int crafts = 0, craftsTotal = 0;  // rebuilt to the last step
  int pens = 0, pensTotal = 0;

  // Every live component of the scene, counted.
  static VillageProgress Count(const engine::Scene& scene);
  // Counts `component` when it is a house, chunk, rebuild or pen (anything else is ignored).
  void Add(const engine::Component& component);

  bool AllHousesDown() const { return housesTotal > 0 && houses == housesTotal; }
  bool Complete() const {
    return AllHousesDown() && chunks == chunksTotal && crafts == craftsTotal && pens == pensTotal;
  }
  int ChunksLeft() const { return chunksTotal - chunks; }
  int CraftsLeft() const { return craftsTotal - crafts; }
  int PensLeft() const { return pensTotal - pens; }
  int HousesLeft() const { return housesTotal - houses; }

  bool operator==(const VillageProgress&) const = default;
};
