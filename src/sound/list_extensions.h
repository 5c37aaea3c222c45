#pragma once
// Small helpers on lists: emptiness, random element or index, wrapped and clamped index, safe
// index and a random order. "None" for a missing element is the element type's default value.
#include <algorithm>
#include <utility>
#include <vector>

#include "platform/loop/random.h"
#include "sound/guid.h"

struct ListExtensions {
  template <class T>
  static bool IsEmpty(const std::vector<T>& list) {
    return list.empty();
  }

  // -1 for an empty list, else uniform in [0, count).
  template <class T>
  static int RandomIndex(const std::vector<T>& list) {
    if (list.empty()) return -1;
    return engine::Random::Range(0, static_cast<int>(list.size()));
  }

  template <class T>
  static T Random(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(RandomIndex(list))];
  }

  // The element at index modulo count. A negative index wraps from the end (-1 is the last).
  template <class T>
  static T GetByLoopIndex(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    int count = static_cast<int>(list.size());
    int wrapped = ((index % count) + count) % count;
    return list[static_cast<size_t>(wrapped)];
  }

  template <class T>
  static T GetByClampIndex(const std::vector<T>& list, int index) {
    if (list.empty()) return T{};
    int clamped = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    return list[static_cast<size_t>(clamped)];
  }

  template <class T>
  static bool TryGetByIndex(const std::vector<T>& list, int index, T& element) {
    if (index < 0 || index >= static_cast<int>(list.size())) {
      element = T{};
      return false;
    }
    element = list[static_cast<size_t>(index)];
    return true;
  }

  // The elements ordered by a fresh random 128-bit identifier per element.
  template <class T>
  static std::vector<T> Shuffle(const std::vector<T>& sequence) {
    std::vector<std::pair<Wembric::Scripts::Utils::Guid, size_t>> keyed;
    keyed.reserve(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i)
      keyed.emplace_back(Wembric::Scripts::Utils::Guid::NewGuid(), i);
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> shuffled;
    shuffled.reserve(sequence.size());
    for (const auto& [key, index] : keyed) shuffled.push_back(sequence[index]);
    return shuffled;
  }
};
