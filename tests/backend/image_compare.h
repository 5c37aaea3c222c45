#pragma once
// Compares a rendered picture with a reference: the mean difference per channel and the share of
// pixels that differ clearly must both stay small, so that driver rounding passes and a missing or
// moved object does not.
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace backend::testing {

struct Difference {
  double meanPerChannel = 0;
  double clearlyDifferentShare = 0;
};

// What a recorded picture may differ by.
inline constexpr double kMeanPerChannelTolerance = 1.5;
inline constexpr double kClearlyDifferentTolerance = 0.004;

inline Difference Compare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  Difference result;
  size_t pixels = a.size() / 4, different = 0;
  double total = 0;
  for (size_t i = 0; i < pixels; ++i) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      int d = std::abs(int(a[i * 4 + c]) - int(b[i * 4 + c]));
      total += d;
      worst = std::max(worst, d);
    }
    if (worst > 48) ++different;
  }
  result.meanPerChannel = total / (pixels * 3.0);
  result.clearlyDifferentShare = double(different) / pixels;
  return result;
}

}  // namespace backend::testing
