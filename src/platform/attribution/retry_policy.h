#pragma once
// What the sender does with the collector's answer, and how long it waits after a failed delivery:
// exponential backoff with jitter, never less than what the collector asked for with Retry-After.
#include <chrono>
#include <cstdint>
#include <optional>
#include <random>

#include "platform/attribution/attribution_config.h"

namespace engine::attribution {

enum class DeliveryOutcome {
  Delivered,  // the collector has the item: remove it
  Retry,      // a passing failure: keep the item first in line and try again after a wait
  Drop,       // the collector will never take this item: remove it so the ones behind it can go
};

// The outcome of one post, from its HTTP status (0 when no answer arrived). Any 2xx is delivered.
// 408 Request Timeout, 429 Too Many Requests, 5xx, 3xx (redirects are not followed), no answer and
// anything unexpected are retried. Every other 4xx is a refusal that repeating cannot change.
DeliveryOutcome ClassifyResponse(long status);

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
