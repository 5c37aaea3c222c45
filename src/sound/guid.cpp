/*
 * Builds identifiers from four draws of the engine's shared generator and prints them as grouped
 * hex digits.
 */
#include "sound/guid.h"

#include <cstdio>

#include "platform/loop/random.h"

namespace Wembric::Scripts::Utils {
namespace {

uint64_t Draw64() {
  auto& generator = engine::Random::generator();
  // Drawn in its own statement to fix the order; two calls inside one expression could be
  // evaluated either way round.
  uint64_t high = generator();
  return (high << 32) | generator();
}

}  // namespace

Guid Guid::NewGuid() {
  Guid guid;
  guid.high = Draw64();
  guid.low = Draw64();
  return guid;
}

std::string Guid::ToString() const {
  // 32 digits, 4 dashes and the terminator.
  char text[37];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%012llx", static_cast<unsigned>(high >> 32),
                static_cast<unsigned>((high >> 16) & 0xFFFF), static_cast<unsigned>(high & 0xFFFF),
                static_cast<unsigned>(low >> 48), static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
  return text;
}

}  // namespace Wembric::Scripts::Utils
