/*
 * Works through an ordered token list one event at a time, spread over application runs. Update
 * waits until the wrapper has started, then makes a single attempt: read the stored count and
 * date, check the interval, track the event and write both values back. The count is the index of
 * the next token, so progress carries over between runs.
 */
#include "analytics/adjust_retention_rate_event_sender.h"

#include <cstdio>

#include "analytics/adjust_wrapper.h"
#include "platform/attribution/attribution_sdk.h"
#include "platform/log/log.h"
#include "platform/storage/key_value_store.h"

using std::chrono::system_clock;

AdjustRetentionRateEventSender::AdjustRetentionRateEventSender(
    Tovax::HyperCasual::AdjustWrapper* adjustWrapper, std::vector<Tovax::Token> eventKeys, UtcClock utcNow)
    : _adjustWrapper(adjustWrapper), _eventKeys(std::move(eventKeys)), utcNow_(std::move(utcNow)) {
  if (!utcNow_) utcNow_ = [] { return system_clock::now(); };
  _done = !_adjustWrapper || _eventKeys.empty();
}

void AdjustRetentionRateEventSender::Update() {
  if (_done || !_adjustWrapper || !_adjustWrapper->isStarted()) return;
  // Set before the attempt, so a run that comes too early or finds an unreadable date does not try
  // again on the next frame.
  _done = true;
  SendRetentionRateEvent();
}

void AdjustRetentionRateEventSender::SendRetentionRateEvent() {
  engine::KeyValueStore& store = engine::KeyValueStore::Default();
  int count = store.GetInt(PrefsKeyCount, 0);
  // With six tokens, counts 0 to 5 pick one and 6 means the list is used up; a negative count is
  // stopped before it can serve as an index.
  if (count < 0 || count >= static_cast<int>(_eventKeys.size())) return;
  system_clock::time_point now = utcNow_();
  std::optional<bool> passed = IsIntervalPassed(now);
  if (!passed || !*passed) return;
  engine::attribution::AttributionSdk::Current().TrackEvent(
      engine::attribution::AttributionEvent(_eventKeys[count].value_or("")));
  // Reached only after an event was tracked, so a refused attempt leaves the count and date as
  // they were and the interval keeps running from the last one sent.
  store.SetInt(PrefsKeyCount, count + 1);
  store.SetString(PrefsKeyDate, ConvertDateTimeToString(now));
}

std::optional<bool> AdjustRetentionRateEventSender::IsIntervalPassed(system_clock::time_point dateTime) {
  std::string stored = engine::KeyValueStore::Default().GetString(PrefsKeyDate);
  if (stored.empty()) return true;
  std::optional<system_clock::time_point> last = ConvertStringToDateTime(stored);
  if (!last) {
    engine::Log::Error(std::string("AdjustRetentionRateEventSender: the date \"") + stored + "\" under \"" +
                       PrefsKeyDate + "\" cannot be read; no retention event is sent in this run");
    return std::nullopt;
  }
  // Fractions count: 7 hours 59 minutes is about 7.98 and fails. A clock set back gives a negative
  // figure and fails too.
  double hours = std::chrono::duration<double, std::ratio<3600>>(dateTime - *last).count();
  return hours >= _intervalHour;
}

std::string AdjustRetentionRateEventSender::ConvertDateTimeToString(system_clock::time_point dateTime) {
  using namespace std::chrono;
  // Rounding down can store a time up to a second early: 10:00:00.9 is kept as 10:00:00, so eight
  // hours are over at 18:00:00.
  auto seconds = floor<std::chrono::seconds>(dateTime);
  auto day = floor<days>(seconds);
  year_month_day date{day};
  hh_mm_ss<std::chrono::seconds> clock{seconds - day};
  char text[64];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(date.month()),
                static_cast<unsigned>(date.day()), static_cast<int>(date.year()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<int>(clock.seconds().count()));
  return text;
}

std::optional<system_clock::time_point> AdjustRetentionRateEventSender::ConvertStringToDateTime(
    const std::string& text) {
  using namespace std::chrono;
  int month, day, year, hour, minute, second, consumed = 0;
  // sscanf does not count %n in its result, so six means every number was read; comparing consumed
  // with the length then rejects trailing text.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour, &minute, &second,
                  &consumed) != 6 ||
      static_cast<std::size_t>(consumed) != text.size())
    return std::nullopt;
  year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                      std::chrono::day(static_cast<unsigned>(day))};
  // The calendar check refuses dates such as 02/30, which the digit pattern alone lets through.
  if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  return sys_days(date) + hours(hour) + minutes(minute) + seconds(second);
}
