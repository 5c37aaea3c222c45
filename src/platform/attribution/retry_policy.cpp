/*
 * Sorts collector statuses into outcomes and computes the growing, randomised wait between
 * attempts. The policy's only memory of past attempts is a failure count and the state of its
 * random generator.
 */
#include "platform/attribution/retry_policy.h"

#include <algorithm>

namespace engine::attribution {

DeliveryOutcome ClassifyResponse(long status) {
  if (status >= 200 && status < 300) return DeliveryOutcome::Delivered;
  if (status >= 400 && status < 500 && status != 408 && status != 429) return DeliveryOutcome::Drop;
  return DeliveryOutcome::Retry;
}

RetryPolicy::RetryPolicy(RetrySettings settings, std::uint64_t seed) : settings_(settings), random_(seed) {}

std::chrono::milliseconds RetryPolicy::NextDelay(std::optional<std::chrono::milliseconds> retryAfter) {
  ++failures_;
  using std::chrono::milliseconds;
  const long long cap = std::max<long long>(1, settings_.maximumDelay.count());
  long long ceiling = std::max<long long>(1, settings_.initialDelay.count());
  // Stops at the cap, so a long run of failures does not keep multiplying. With an initial delay
  // of 1000 ms and a higher cap, the third failure doubles twice to 4000 and waits 2000 to 4000
  // ms.
  for (int doubling = 1; doubling < failures_ && ceiling < cap; ++doubling) ceiling *= 2;
  ceiling = std::min(ceiling, cap);
  std::uniform_int_distribution<long long> jitter(ceiling / 2, ceiling);
  milliseconds delay(jitter(random_));
  if (retryAfter) delay = std::max(delay, std::min(*retryAfter, settings_.maximumRetryAfter));
  return delay;
}

}  // namespace engine::attribution
