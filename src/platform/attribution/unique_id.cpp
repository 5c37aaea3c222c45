/*
 * Builds random UUID text from a generator that each thread owns and seeds once from
 * std::random_device, so calls need no lock.
 */
#include "platform/attribution/unique_id.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace engine::attribution {

std::string NewUniqueId() {
  thread_local std::mt19937_64 generator{[] {
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }()};
  std::uint64_t high = generator();
  std::uint64_t low = generator();
  // Each mask clears the fixed bits before they are set. The third group then starts with 4, and
  // the fourth with 8, 9, a or b.
  high = (high & 0xFFFFFFFFFFFF0FFFULL) | 0x0000000000004000ULL;  // version 4
  low = (low & 0x3FFFFFFFFFFFFFFFULL) | 0x8000000000000000ULL;    // RFC 4122 variant
  // 32 hex digits, four hyphens and the terminating null make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFULL));
  return text;
}

}  // namespace engine::attribution
