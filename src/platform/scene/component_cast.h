#pragma once
// Fast casts from Component to the class a lookup asks for. Every class asked for gets a small
// number of its own (a per-type counter), and every concrete component class keeps a table from those
// numbers to the pointer offset of the cast (or "not that kind"). The first lookup of a pair asks
// dynamic_cast; every later one is an array read. Base classes and interfaces work like the class
// itself: a lookup for a base finds a derived component.
#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace engine {

class Component;

using LookupTypeId = uint32_t;

namespace detail {
LookupTypeId NextLookupTypeId();
}

template <class T>
LookupTypeId LookupTypeIdOf() {
  static const LookupTypeId id = detail::NextLookupTypeId();
  return id;
}

// The cast results of one concrete component class.
class CastTable {
 public:
  static constexpr size_t kCapacity = 256;  // lookup types beyond this ask dynamic_cast every time
  static constexpr int32_t kUnknown = INT32_MIN;
  static constexpr int32_t kNotThatKind = INT32_MIN + 1;

  // The table of the component's own (most derived) class.
  static const CastTable& For(const std::type_info& concreteType);

  template <class T>
  T* Cast(Component* component) const {
    LookupTypeId id = LookupTypeIdOf<T>();
    if (id < kCapacity) {
      int32_t offset = offsets_[id].load(std::memory_order_relaxed);
      if (offset == kNotThatKind) return nullptr;
      if (offset != kUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
    }
    T* match = dynamic_cast<T*>(component);
    if (id < kCapacity)
      offsets_[id].store(
          match ? static_cast<int32_t>(reinterpret_cast<char*>(match) - reinterpret_cast<char*>(component))
                : kNotThatKind,
          std::memory_order_relaxed);
    return match;
  }

  CastTable();

 private:
  mutable std::array<std::atomic<int32_t>, kCapacity> offsets_;
};

}  // namespace engine
