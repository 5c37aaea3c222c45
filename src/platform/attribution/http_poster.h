#pragma once
// One HTTP(S) connection (libcurl) that posts JSON bodies and reports the collector's answer.
// Redirects are not followed, so an accepted address cannot be bounced somewhere else.
#include <atomic>
#include <chrono>
#include <optional>
#include <string>

namespace engine::attribution {

struct HttpResult {
  long status = 0;             // 0 when no answer arrived
  std::string transportError;  // why no answer arrived
  std::string body;
  std::optional<std::chrono::milliseconds> retryAfter;
};

class HttpPoster {
 public:
  // `cancel`, when set, aborts a transfer in progress (shutdown).
  HttpPoster(std::chrono::milliseconds timeout, const std::atomic<bool>* cancel);
  ~HttpPoster();
  HttpPoster(const HttpPoster&) = delete;
  HttpPoster& operator=(const HttpPoster&) = delete;

  HttpResult PostJson(const std::string& url, const std::string& body, const std::string& idempotencyKey);

  // A Retry-After value: delay seconds or an HTTP date. None when unreadable.
  static std::optional<std::chrono::milliseconds> ParseRetryAfter(const std::string& value);

 private:
  void* curl_ = nullptr;
  std::chrono::milliseconds timeout_;
  const std::atomic<bool>* cancel_;
};

}  // namespace engine::attribution
