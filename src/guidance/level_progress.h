#pragma once
// Where the player stands on the experience table now: whether this level's experience is reached,
// and whether a level lies above it (the gauge reads "MAX" on the last level once it is full).
class LevelProgress {
 public:
  static LevelProgress Now();

  // The bar is full and only a destroyed house raises the level.
  bool AwaitsHouse() const { return expFull_ && !lastLevel_; }
  // The last level, full: experience gains no longer count for anything.
  bool Maxed() const { return expFull_ && lastLevel_; }
  // Maxed already before the latest gain of `gain`.
  bool MaxedBefore(int gain) const { return lastLevel_ && exp_ - gain >= maxExp_; }

 private:
  bool expFull_ = false;
  bool lastLevel_ = false;
  int exp_ = 0;
  int maxExp_ = 0;
};
