#pragma once
// A random 128-bit identifier, drawn from the engine's seedable random source so that runs with
// the same seed repeat.
#include <cstdint>
#include <string>

namespace Wembric::Scripts::Utils {

struct Guid {
  uint64_t high = 0;
  uint64_t low = 0;

  static Guid NewGuid();
  // "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx"
  std::string ToString() const;

  auto operator<=>(const Guid&) const = default;
};

}  // namespace Wembric::Scripts::Utils
