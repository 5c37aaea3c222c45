/*
 * Runs one background thread that takes the oldest outbox item, posts it, and then either settles
 * it or waits and tries again. The outbox object, the poster and the retry policy are locals of
 * Run, so only that thread touches them. Other threads reach it through generation_ and empty_,
 * guarded by mutex_, and through the atomics stop_ and delivered_. Wake has to be called after the
 * item is stored: it raises generation_, and WaitForWork reports an empty outbox only if that
 * number has not moved since before the outbox was read.
 */
#include "platform/attribution/outbox_sender.h"

#include <cstdio>
#include <random>

#include "platform/attribution/collector_address.h"
#include "platform/attribution/http_poster.h"
#include "platform/attribution/outbox.h"
#include "platform/attribution/retry_policy.h"
#include "platform/log/log.h"

namespace engine::attribution {
namespace {

constexpr const char* kAttributionStateKey = "attribution";
// The outbox is looked at again this often even without a wake-up (items left by an earlier run or a
// busy database).
constexpr std::chrono::seconds kIdleRecheck{1};
// A failure or two in a row is ordinary on a phone's network; longer runs are worth a warning.
constexpr int kFirstReportedFailure = 3;

std::string Seconds(std::chrono::milliseconds delay) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f s", static_cast<double>(delay.count()) / 1000.0);
  return text;
}

}  // namespace

OutboxSender::OutboxSender(SenderSettings settings, std::function<void(const AttributionData&)> onAttribution)
    : settings_(std::move(settings)), onAttribution_(std::move(onAttribution)) {
  // Started in the body because Run uses the settings, the mutex and the condition variables at
  // once, so all of them must be constructed first.
  thread_ = std::thread([this] { Run(); });
}

OutboxSender::~OutboxSender() {
  {
    // stop_ is atomic but still set under the mutex. Otherwise a waiter could test its condition,
    // miss the change and fall asleep just after the notification, and join would last until that
    // wait timed out.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  idle_.notify_all();
  thread_.join();
}

void OutboxSender::Wake() {
  {
    std::lock_guard lock(mutex_);
    ++generation_;
    // Cleared here, so that WaitUntilEmpty called right after Wake cannot return on a stale true.
    empty_ = false;
  }
  wake_.notify_all();
}

bool OutboxSender::WaitUntilEmpty(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // Stopping ends the wait too, so empty_ is tested once more: a stop with items left gives false.
  // empty_ starts false, so true also means that the sender has looked into the outbox at least
  // once.
  return idle_.wait_for(lock, timeout, [this] { return empty_ || stop_.load(); }) && empty_;
}

void OutboxSender::Run() {
  Outbox outbox(settings_.outboxPath);
  HttpPoster poster(settings_.retry.requestTimeout, &stop_);
  RetryPolicy policy(settings_.retry, std::random_device{}());
  while (!stop_) {
    std::uint64_t seen;
    {
      std::lock_guard lock(mutex_);
      // Read before the outbox is. If seen is 4 and an item arrives just after Oldest found
      // nothing, Wake makes the generation 5; WaitForWork then sees the difference, leaves empty_
      // false and returns at once.
      seen = generation_;
    }
    std::optional<OutboxItem> item = outbox.Oldest();
    if (!item) {
      WaitForWork(seen);
      continue;
    }
    if (auto settled = settled_.find(item->id); settled != settled_.end()) {
      // Answered for good earlier but still listed: only the removal is retried, never the delivery.
      if (!Settle(outbox, *item, settled->second)) Pause(kIdleRecheck);
      continue;
    }
    HttpResult result =
        poster.PostJson(settings_.collectorUrl, ItemJson::Envelope(*item, settings_.context), item->id);
    // A post cut short by stopping says nothing about the collector, so it is neither classified
    // nor counted as a failure.
    if (stop_) break;
    DeliveryOutcome outcome = ClassifyResponse(result.status);
    if (outcome != DeliveryOutcome::Retry) {
      // The failure count has to be read before Reset sets it back to zero.
      if (outcome == DeliveryOutcome::Delivered && policy.failures() >= kFirstReportedFailure)
        Log::Info("attribution: the collector accepts items again after " +
                  std::to_string(policy.failures()) + " failed attempts");
      policy.Reset();  // the collector answers; the next item starts without a wait
      if (outcome == DeliveryOutcome::Delivered)
        OnAccepted(outbox, *item, result.status, result.body);
      else
        OnRefused(outbox, *item, result.status);
      continue;
    }
    std::string reason = result.status ? "HTTP " + std::to_string(result.status) : result.transportError;
    std::chrono::milliseconds delay = policy.NextDelay(result.retryAfter);
    ReportFailure(reason, delay, policy.failures());
    Pause(delay);
  }
}

bool OutboxSender::WaitForWork(std::uint64_t seenGeneration) {
  std::unique_lock lock(mutex_);
  if (generation_ == seenGeneration) {
    empty_ = true;
    idle_.notify_all();
  }
  return wake_.wait_for(lock, kIdleRecheck, [&] { return stop_.load() || generation_ != seenGeneration; });
}

void OutboxSender::OnAccepted(Outbox& outbox, const OutboxItem& item, long status,
                              const std::string& answer) {
  // Counted here rather than in Settle, so an item whose removal has to be repeated is counted
  // once.
  ++delivered_;
  Settle(outbox, item, status);
  NoteAttribution(outbox, answer);
}

void OutboxSender::OnRefused(Outbox& outbox, const OutboxItem& item, long status) {
  // Names the item only by kind and id: tokens and payloads stay out of the log.
  Log::Warning("attribution: " + CollectorAddress::Redacted(settings_.collectorUrl) + " refused " +
               item.kind + " item #" + std::to_string(item.seq) + " " + item.id + " for good (HTTP " +
               std::to_string(status) + "); dropped from the outbox");
  Settle(outbox, item, status);
}

// Takes an item the collector answered for good out of the outbox; remembered when that fails.
bool OutboxSender::Settle(Outbox& outbox, const OutboxItem& item, long status) {
  // The status alone is enough to repeat the right removal later: 204 leads to Remove, 410 to
  // Drop. Anything not delivered is dropped here, so callers must not pass a status that
  // ClassifyResponse would retry.
  bool removed = ClassifyResponse(status) == DeliveryOutcome::Delivered ? outbox.Remove(item.seq)
                                                                        : outbox.Drop(item, status);
  if (removed) {
    settled_.erase(item.id);
  } else {
    settled_[item.id] = status;
  }
  return removed;
}

// Compares the answer with the attribution kept in the outbox state, so the callback runs for a
// new or changed value and not for each answer that repeats it. Stored text that cannot be parsed
// counts as no earlier value.
void OutboxSender::NoteAttribution(Outbox& outbox, const std::string& answer) {
  std::optional<AttributionData> attribution = ItemJson::AttributionFromResponse(answer);
  if (!attribution) return;
  std::optional<std::string> known = outbox.ReadState(kAttributionStateKey);
  std::optional<AttributionData> previous = known ? ItemJson::AttributionFromText(*known) : std::nullopt;
  if (previous && *previous == *attribution) return;
  outbox.WriteState(kAttributionStateKey, ItemJson::AttributionText(*attribution));
  if (onAttribution_) onAttribution_(*attribution);
}

void OutboxSender::ReportFailure(const std::string& reason, std::chrono::milliseconds delay, int failures) {
  // Failures 3, 10, 20, 30 and so on are logged and the others stay silent, so a long outage does
  // not flood the log. NextDelay has already counted the current failure, so the number is at
  // least 1.
  if (failures != kFirstReportedFailure && failures % 10 != 0) return;
  Log::Warning("attribution: delivery to " + CollectorAddress::Redacted(settings_.collectorUrl) +
               " failed (" + reason + "), attempt " + std::to_string(failures) + "; retrying in " +
               Seconds(delay));
}

void OutboxSender::Pause(std::chrono::milliseconds delay) {
  std::unique_lock lock(mutex_);
  // The condition looks only at stop_, so a Wake during the pause does not shorten it: a new item
  // has to queue behind the failing one anyway.
  wake_.wait_for(lock, delay, [this] { return stop_.load(); });
}

}  // namespace engine::attribution
