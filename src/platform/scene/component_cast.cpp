/*
 * Hands out lookup numbers and keeps one cast table per concrete class, which AttachComponent
 * stores in each component.
 */
#include "platform/scene/component_cast.h"

#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace engine {

namespace detail {
LookupTypeId NextLookupTypeId() {
  static std::atomic<LookupTypeId> next{0};
  return next.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace detail

CastTable::CastTable() {
  // Zero is a valid cast offset, so an unused slot needs a distinct mark.
  for (auto& offset : offsets_) offset.store(kUnknown, std::memory_order_relaxed);
}

const CastTable& CastTable::For(const std::type_info& concreteType) {
  static std::mutex guard;
  // Entries are never erased, so returned references outlive the lock.
  static std::unordered_map<std::type_index, std::unique_ptr<CastTable>> tables;
  std::lock_guard lock(guard);
  auto& table = tables[std::type_index(concreteType)];
  if (!table) table = std::make_unique<CastTable>();
  return *table;
}

}  // namespace engine
