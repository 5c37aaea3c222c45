// The world record's file (worldData.txt): read what can be read, and write it back.
#include "fuzz_target.h"
#include "world/world_data_file.h"

namespace {

int FuzzWorldFile(const uint8_t* data, size_t size) {
  WorldDataFile::ReadResult result =
      WorldDataFile::Read(std::string(reinterpret_cast<const char*>(data), size));
  WorldDataFile::ToText(result.data);
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(world_file, FuzzWorldFile)
