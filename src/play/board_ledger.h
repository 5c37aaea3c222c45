#pragma once
// What the village's price boards went through in a play-through: for each board, how long it stood
// open while the player held none of what it takes (time it waited on that resource), when each board
// was paid off, and which board was paid last. Upgrade boards are left out: they are bought with coins
// to spare, never waited for.
#include <map>
#include <string>
#include <vector>

#include "play/situation.h"

namespace play {

struct BoardWait {
  std::string board;
  CropType resource = CropType::Coin;
  double seconds = 0;
};

struct BoardPaid {
  std::string board;
  double gameSeconds = 0;
};

class BoardLedger {
 public:
  // One observation at game time `now`; the time since the last one is charged to what the boards
  // showed in that last one.
  void Observe(const Situation& situation, double now);

  // Every board that waited at all, longest first (ties by name).
  std::vector<BoardWait> Waits() const;
  // Boards paid off, in order.
  const std::vector<BoardPaid>& paid() const { return paid_; }
  std::string LastPaid() const { return paid_.empty() ? std::string() : paid_.back().board; }

 private:
  struct Open {
    CropType resource;
    bool waiting;
  };
  bool started_ = false;
  double last_ = 0;
  std::map<std::string, Open> open_;  // boards open at the last observation
  std::map<std::pair<std::string, int>, double> waits_;
  std::vector<BoardPaid> paid_;
};

}  // namespace play
