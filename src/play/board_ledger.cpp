/*
 * Turns successive snapshots of the boards into waiting times and payoffs by comparing each with
 * the one kept from the call before.
 */
#include "play/board_ledger.h"

#include <algorithm>

namespace play {

void BoardLedger::Observe(const Situation& situation, double now) {
  const double step = started_ ? now - last_ : 0;
  started_ = true;
  last_ = now;
  // Runs before open_ is replaced: a board seen waiting at 10 and next observed at 12 gains 2
  // seconds, even if paid in between.
  for (const auto& [name, open] : open_)
    if (open.waiting && step > 0) waits_[{name, static_cast<int>(open.resource)}] += step;

  std::map<std::string, Open> nowOpen;
  for (const BoardSpot& board : situation.boards) {
    if (board.kind == BoardSpot::Kind::Upgrade) continue;
    nowOpen[board.name] = {board.resource, board.held <= 0};
  }
  // A board never closes again once shown, except by being paid off.
  for (const auto& [name, open] : open_)
    if (!nowOpen.count(name)) paid_.push_back({name, now});
  open_ = std::move(nowOpen);
}

std::vector<BoardWait> BoardLedger::Waits() const {
  std::vector<BoardWait> waits;
  // The key pairs board with resource, so a board that waited on two resources yields two entries.
  for (const auto& [key, seconds] : waits_)
    waits.push_back({key.first, static_cast<CropType>(key.second), seconds});
  std::sort(waits.begin(), waits.end(), [](const BoardWait& a, const BoardWait& b) {
    return a.seconds != b.seconds ? a.seconds > b.seconds : a.board < b.board;
  });
  return waits;
}

}  // namespace play
