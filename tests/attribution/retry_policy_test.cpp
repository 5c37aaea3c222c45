/*
 * Checks the three decisions behind a repeated post: how long to wait, whether a status means
 * delivered, retry or drop, and how a Retry-After header is read. The delays are random but
 * seeded, so the tests check ranges over many seeds where jitter applies and exact values where
 * Retry-After decides.
 */
#include "platform/attribution/retry_policy.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/attribution/http_poster.h"

namespace engine::attribution {
namespace {

using std::chrono::milliseconds;

// The delay cap is no power-of-two multiple of the initial delay, so the doubling visibly runs
// into it, and the Retry-After limit lies above the cap, so the two cannot be confused.
RetrySettings Settings() {
  RetrySettings settings;
  settings.initialDelay = milliseconds(100);
  settings.maximumDelay = milliseconds(1000);
  settings.maximumRetryAfter = milliseconds(5000);
  return settings;
}

TEST(RetryPolicy, DoublesFromTheInitialDelayWithJitterUpToTheCap) {
  for (std::uint64_t seed = 1; seed <= 50; ++seed) {
    RetryPolicy policy(Settings(), seed);
    // The fifth ceiling would be 1600 ms but is cut to 1000. Each delay may fall anywhere from
    // half its ceiling to the whole, such as 200 to 400 ms for the third.
    const long long ceilings[] = {100, 200, 400, 800, 1000, 1000};
    for (long long ceiling : ceilings) {
      long long delay = policy.NextDelay(std::nullopt).count();
      EXPECT_GE(delay, ceiling / 2) << "seed " << seed;
      EXPECT_LE(delay, ceiling) << "seed " << seed;
    }
  }
}

TEST(RetryPolicy, JitterSpreadsTheDelays) {
  std::set<long long> seen;
  for (std::uint64_t seed = 1; seed <= 20; ++seed)
    seen.insert(RetryPolicy(Settings(), seed).NextDelay({}).count());
  EXPECT_GT(seen.size(), 5u);
}

TEST(RetryPolicy, ResetStartsAgainFromTheInitialDelay) {
  RetryPolicy policy(Settings(), 7);
  for (int i = 0; i < 5; ++i) policy.NextDelay(std::nullopt);
  policy.Reset();
  // Without the reset this sixth delay would be at least 500 ms. The failure count also restarts,
  // and this call makes it 1.
  EXPECT_LE(policy.NextDelay(std::nullopt).count(), 100);
  EXPECT_EQ(policy.failures(), 1);
}

TEST(RetryPolicy, RetryAfterLongerThanTheBackoffWinsUpToItsLimit) {
  RetryPolicy policy(Settings(), 3);
  EXPECT_EQ(policy.NextDelay(milliseconds(2000)), milliseconds(2000));
  // Above the 1000 ms backoff cap but cut to the 5000 ms limit for Retry-After. Calls with a
  // Retry-After count as failures too, so the next one has a ceiling of 400 ms and a floor of 200.
  EXPECT_EQ(policy.NextDelay(milliseconds(60'000)), milliseconds(5000));
  long long shortAsk = policy.NextDelay(milliseconds(1)).count();
  EXPECT_GE(shortAsk, 200);  // the third failure's own backoff is longer than the ask
}

TEST(ClassifyResponse, OnlyARefusalThatRepeatingCannotChangeDropsTheItem) {
  using enum DeliveryOutcome;
  const std::pair<DeliveryOutcome, std::vector<long>> table[] = {
      {Delivered, {200, 201, 202, 204, 299}},
      {Retry, {0}},                                            // no answer at all
      {Retry, {100, 199, 300, 301, 302, 304, 307, 308, 399}},  // not final, or a redirect not followed
      {Retry, {408, 429}},
      {Retry, {500, 502, 503, 504, 599}},
      {Retry, {600, -1}},  // nonsense: keep the item
      {Drop, {400, 401, 403, 404, 405, 409, 410, 413, 415, 422, 451, 499}},
  };
  for (const auto& [outcome, statuses] : table)
    for (long status : statuses) EXPECT_EQ(ClassifyResponse(status), outcome) << "HTTP " << status;
}

TEST(HttpPoster, ReadsRetryAfterAsSecondsOrDate) {
  EXPECT_EQ(HttpPoster::ParseRetryAfter("7"), milliseconds(7000));
  EXPECT_EQ(HttpPoster::ParseRetryAfter("0"), milliseconds(0));
  EXPECT_EQ(HttpPoster::ParseRetryAfter("Wed, 21 Oct 2015 07:28:00 GMT"), milliseconds(0));  // in the past
  // The result depends on today's date, so only a lower bound of one year is checked.
  auto future = HttpPoster::ParseRetryAfter("Fri, 01 Jan 2100 00:00:00 GMT");
  ASSERT_TRUE(future);
  EXPECT_GT(*future, milliseconds(std::chrono::hours(24 * 365)));
  // Unreadable text gives no value, which differs from the zero wait of "0" or a past date.
  EXPECT_FALSE(HttpPoster::ParseRetryAfter("soon"));
  EXPECT_FALSE(HttpPoster::ParseRetryAfter(""));
}

}  // namespace
}  // namespace engine::attribution
