#pragma once
// How long the sender waits after a failed delivery: exponential backoff with jitter, never less than
// what the collector asked for with Retry-After.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/attribution/attribution_config.h"

namespace engine::attribution {

class RetryPolicy {
 public:
  RetryPolicy(RetrySettings settings, std::uint64_t seed);

  // The wait after one more failure. The n-th failure in a row waits a random time between half and all
  // of initialDelay * 2^(n-1), capped at maximumDelay; a Retry-After longer than that wins (up to
  // maximumRetryAfter).
  std::chrono::milliseconds NextDelay(std::optional<std::chrono::milliseconds> retryAfter);
  // A delivery went through: the next failure starts from the initial delay again.
  void Reset() { failures_ = 0; }
  int failures() const { return failures_; }

 private:
  RetrySettings settings_;
  std::mt19937_64 random_;
  int failures_ = 0;
};

}  // namespace engine::attribution
