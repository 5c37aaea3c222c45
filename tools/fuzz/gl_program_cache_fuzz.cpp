// The GL program cache (gl_program_cache.bin): decoded for a driver, then written back and decoded again.
#include <map>

#include "backend/render/program_binary_cache.h"
#include "fuzz_target.h"

namespace {

int FuzzGlProgramCache(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  std::map<std::string, backend::ProgramBinaryCache::Entry> entries;
  const std::string driver = "OpenGL ES 3.2 Mesa / llvmpipe";
  if (!backend::ProgramBinaryCache::Decode(bytes, driver, entries)) return 0;
  std::map<std::string, backend::ProgramBinaryCache::Entry> again;
  if (!backend::ProgramBinaryCache::Decode(backend::ProgramBinaryCache::Encode(driver, entries), driver,
                                           again) ||
      again.size() != entries.size())
    std::abort();  // what was read is written back whole
  return 0;
}

}  // namespace

VILLAGE_FUZZ_TARGET(gl_program_cache, FuzzGlProgramCache)
