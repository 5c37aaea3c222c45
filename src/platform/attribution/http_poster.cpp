/*
 * Posts JSON over one curl handle that is created in the constructor and reused for each call.
 * PostJson sets the options afresh, and while the transfer runs, curl calls back into OnBody and
 * OnHeader, which fill a Transfer on PostJson's stack, and into OnProgress, which polls the cancel
 * flag. A failed transfer yields only an error text with status 0; an answer of any HTTP status
 * yields status, body and the parsed Retry-After.
 */
#include "platform/attribution/http_poster.h"

#include <algorithm>
#include <cctype>
#include <ctime>

#include "platform/attribution/collector_address.h"
#include "platform/attribution/curl_library.h"

namespace engine::attribution {
namespace {

struct Transfer {
  std::string body;
  std::optional<std::chrono::milliseconds> retryAfter;
};

// Returning fewer bytes than were offered would make curl abort the transfer, so the full size is
// reported.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->body.append(data, size * count);
  return size * count;
}

// The reverse search's base() points just past the last non-space character. Text made of spaces
// is already empty after the first erase.
std::string Trimmed(std::string text) {
  auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
  text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
  return text;
}

// Curl passes one header line per call, line ending included and without a terminating zero.
// "Retry-After: 120\r\n" matches by its lowercased first 12 characters, and the rest is trimmed to
// "120". If the header repeats, the last one counts.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  std::string line(data, size * count);
  constexpr std::string_view kName = "retry-after:";
  if (line.size() > kName.size()) {
    std::string start = line.substr(0, kName.size());
    std::transform(start.begin(), start.end(), start.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    if (start == kName) {
      static_cast<Transfer*>(user)->retryAfter =
          HttpPoster::ParseRetryAfter(Trimmed(line.substr(kName.size())));
    }
  }
  return size * count;
}

// A nonzero return makes curl_easy_perform fail, so a cancelled post ends as a transport error.
// Without a flag the transfer runs on.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* cancel = static_cast<const std::atomic<bool>*>(user);
  return cancel && cancel->load() ? 1 : 0;
}

}  // namespace

HttpPoster::HttpPoster(std::chrono::milliseconds timeout, const std::atomic<bool>* cancel)
    : timeout_(timeout), cancel_(cancel) {
  // If the library is unavailable the handle stays null, and PostJson reports the reason on each
  // call.
  if (const CurlApi* api = CurlLibrary::Get()) curl_ = api->easy_init();
}

HttpPoster::~HttpPoster() {
  if (curl_) CurlLibrary::Get()->easy_cleanup(static_cast<CURL*>(curl_));
}

HttpResult HttpPoster::PostJson(const std::string& url, const std::string& body,
                                const std::string& idempotencyKey) {
  HttpResult result;
  CURL* curl = static_cast<CURL*>(curl_);
  if (!curl) {
    result.transportError =
        CurlLibrary::Get() ? "no HTTP client" : "no HTTP client: " + CurlLibrary::Problem();
    return result;
  }
  const CurlApi& api = *CurlLibrary::Get();
  // Clears the previous call's options, including pointers to its finished Transfer, but keeps
  // open connections for reuse.
  api.easy_reset(curl);
  Transfer transfer;
  curl_slist* headers = nullptr;
  headers = api.slist_append(headers, "Content-Type: application/json");
  headers = api.slist_append(headers, ("Idempotency-Key: " + idempotencyKey).c_str());
  // A header name without a value removes the one curl would add itself, so a larger body does not
  // wait for "100 Continue".
  headers = api.slist_append(headers, "Expect:");
  api.easy_setopt(curl, CURLOPT_URL, url.c_str());
  // "" is a direct connection: the machine's proxy variables are ignored; only the game's own proxy
  // setting is used, and only for https://.
  const std::string proxy = CollectorAddress::ProxyFor(url);
  api.easy_setopt(curl, CURLOPT_PROXY, proxy.c_str());
  api.easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  api.easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
  // Keeps curl from using signals for its timeouts, which would affect the whole multithreaded
  // process.
  api.easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  api.easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  // Curl keeps this pointer without copying, so `body` must live until the transfer ends. The
  // explicit size below means that a zero byte does not cut it short.
  api.easy_setopt(curl, CURLOPT_POSTFIELDS, body.c_str());
  api.easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  api.easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout_.count()));
  // Connecting gets at most five seconds of the total: a timeout of 30000 ms gives 5000, one of
  // 2000 gives 2000.
  api.easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                  static_cast<long>(std::min<long long>(timeout_.count(), 5000)));
  api.easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  api.easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  api.easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
  api.easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
  // Curl calls OnProgress only when progress reporting is switched on, so cancelling depends on
  // this line.
  api.easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  api.easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  api.easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel_));
  CURLcode code = api.easy_perform(curl);
  // The list has to outlive the transfer; freeing it here covers both returns below.
  api.slist_free_all(headers);
  if (code != CURLE_OK) {
    result.transportError = api.easy_strerror(code);
    return result;
  }
  api.easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
  result.body = std::move(transfer.body);
  result.retryAfter = transfer.retryAfter;
  return result;
}

std::optional<std::chrono::milliseconds> HttpPoster::ParseRetryAfter(const std::string& value) {
  if (value.empty()) return std::nullopt;
  if (std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); })) {
    // Ten or more digits become 365 days without being parsed, so std::stoll cannot overflow.
    if (value.size() > 9) return std::chrono::milliseconds(std::chrono::hours(24 * 365));
    return std::chrono::seconds(std::stoll(value));
  }
  const CurlApi* api = CurlLibrary::Get();
  if (!api) return std::nullopt;
  std::time_t when = api->getdate(value.c_str(), nullptr);
  if (when < 0) return std::nullopt;
  std::time_t now = std::time(nullptr);
  // The date is measured against the local clock: 90 seconds ahead gives 90 seconds, and a moment
  // already past gives zero.
  return std::chrono::seconds(std::max<std::time_t>(0, when - now));
}

}  // namespace engine::attribution
