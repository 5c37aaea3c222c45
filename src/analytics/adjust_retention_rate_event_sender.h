#pragma once
// Sends the next of the retention-rate events once per run, when the application was started again at
// least 8 hours after the previous one was sent (the very first run sends the first). The count and
// the time of the last one live in the key-value store under "rr-count" and "rr-date".
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/ad_keys.h"
#include "platform/scene/object.h"

namespace Tovax::HyperCasual {
class AdjustWrapper;
}

class AdjustRetentionRateEventSender {
 public:
  using UtcClock = std::function<std::chrono::system_clock::time_point()>;

  static constexpr const char* PrefsKeyDate = "rr-date";
  static constexpr const char* PrefsKeyCount = "rr-count";

  // Without a wrapper or without keys the sender never acts. `utcNow` defaults to the system clock.
  AdjustRetentionRateEventSender(Tovax::HyperCasual::AdjustWrapper* adjustWrapper,
                                 std::vector<Tovax::Token> eventKeys, UtcClock utcNow = {});

  // Once a frame: the first frame in which the wrapper reports started makes the run's one attempt.
  void Update();

  // "MM/dd/yyyy HH:mm:ss" (invariant culture, seconds kept, fractions dropped).
  static std::string ConvertDateTimeToString(std::chrono::system_clock::time_point dateTime);
  static std::optional<std::chrono::system_clock::time_point> ConvertStringToDateTime(
      const std::string& text);

 private:
  void SendRetentionRateEvent();
  // True when no date is stored, or at least _intervalHour hours passed since it; none when the stored
  // date cannot be read.
  std::optional<bool> IsIntervalPassed(std::chrono::system_clock::time_point dateTime);

  engine::Ref<Tovax::HyperCasual::AdjustWrapper> _adjustWrapper;
  std::vector<Tovax::Token> _eventKeys;
  int _intervalHour = 8;
  bool _done = false;
  UtcClock utcNow_;
};
