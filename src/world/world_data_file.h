#pragma once
// The world record's file: one JSON object with the keys chunkPrices, craftTask (objects of
// initialResource and currentStep), houseHp, coin, level, exp and purchasedAnimal, in that order,
// pretty-printed and rewritten whole.
#include <string>
#include <vector>

#include "world/world_data.h"

class WorldDataFile {
 public:
  // What could be read from a file's text. Each key is read on its own: a key that is missing or of the
  // wrong kind is reported in `problems` and left at the new record's value, and a list element that
  // is not an integer (or a craft entry that is not a pair of integers) is marked invalid in its list.
  struct ReadResult {
    bool parsed = false;  // false: the text is not a JSON object at all (see `problems`)
    WorldData data;
    std::vector<std::string> problems;
    std::vector<bool> chunkPriceValid;
    std::vector<bool> craftTaskValid;
    std::vector<bool> houseHpValid;
    bool levelValid = false;
    bool expValid = false;
  };

  static std::string ToText(const WorldData& data);
  static ReadResult Read(const std::string& text);
  // Hands the text to the saver (FileSaver); false when saving this file is failing.
  static bool Save(const std::string& path, const WorldData& data);
};
