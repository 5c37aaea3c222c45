#pragma once
// "+N" over the player's head for every experience gain (unlocks, crafts, filled circles, a
// destroyed house): the text rises and fades out. Floaters are reused once they have faded. None
// once the last level is full: the gauge reads "MAX" and gains count for nothing.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subscription.h"
#include "platform/scene/game_object.h"

class ExpFloaters : public engine::Component {
 public:
  // Authored
  float fontSize = 7;
  engine::Color color{0.55f, 0.95f, 0.4f, 1};
  float startHeight = 3.2f;
  float riseHeight = 1.8f;
  float seconds = 1.3f;

  void Start() override;
  void Update() override;

  // Floaters showing now.
  int shownCount() const;
  void Show(int amount);

 private:
  struct Floater {
    engine::Ref<engine::GameObject> object;
    engine::Vector3 origin{0};
    double startedAt = 0;
  };
  std::vector<Floater> floaters_;
  engine::Subscription expAdded_;
};
