/*
 * Chooses the collector and proxy addresses, decides whether each may be used, and strips them for
 * the log. A value set by the program wins over the environment variable. The checks return the
 * reason for a refusal, and an empty string means accepted. All parsing goes through libcurl's URL
 * functions, reached through a library handle that can be null, so each check asks for the library
 * before it reads an address.
 */
#include "platform/attribution/collector_address.h"

#include "platform/attribution/curl_library.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace engine::attribution {
namespace {

// The flag is separate from the address so that "set to nothing" differs from "never set": only
// the latter lets the environment variable count. The mutex guards both fields.
struct Chosen {
  std::mutex mutex;
  bool set = false;
  std::optional<std::string> url;
};

Chosen& ChosenAddress() {
  static Chosen chosen;
  return chosen;
}

Chosen& ChosenProxy() {
  static Chosen chosen;
  return chosen;
}

// May dereference the library without a test: a non-null handle comes only from Parse, which had
// the library, and unique_ptr doesn't call its deleter on null.
struct UrlDeleter {
  void operator()(CURLU* url) const { CurlLibrary::Get()->url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlDeleter>;

std::optional<std::string> Part(CURLU* url, CURLUPart part) {
  const CurlApi& api = *CurlLibrary::Get();
  char* text = nullptr;
  if (api.url_get(url, part, &text, 0) != CURLUE_OK || !text) return std::nullopt;
  std::string value(text);
  // libcurl allocated the text, so it goes back through libcurl's own free once copied.
  api.free(text);
  return value;
}

// Null when the text is no URL, or when libcurl, which reads them, cannot be loaded.
UrlHandle Parse(const std::string& text, unsigned int flags = 0) {
  const CurlApi* api = CurlLibrary::Get();
  if (!api) return nullptr;
  UrlHandle url(api->url());
  if (!url || api->url_set(url.get(), CURLUPART_URL, text.c_str(), flags) != CURLUE_OK) return nullptr;
  return url;
}

// Why no address can be read at all, or "".
std::string NoUrlReader() {
  return CurlLibrary::Get() ? "" : "addresses cannot be read: " + CurlLibrary::Problem();
}

// Takes the host as libcurl returns it, where an IPv6 address keeps its brackets. The name is
// compared in lower case because host names ignore case.
bool IsLoopbackHost(std::string host) {
  for (char& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8 written as a dotted quad.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace

std::optional<std::string> CollectorAddress::Default() {
  Chosen& chosen = ChosenAddress();
  {
    std::lock_guard lock(chosen.mutex);
    // Returns even when the chosen address is empty: SetDefault with nullopt turns the collector
    // off although the variable is set.
    if (chosen.set) return chosen.url;
  }
  if (const char* fromEnvironment = std::getenv("VILLAGE_COLLECTOR_URL"); fromEnvironment && *fromEnvironment)
    return std::string(fromEnvironment);
  return std::nullopt;
}

void CollectorAddress::SetDefault(std::optional<std::string> url) {
  Chosen& chosen = ChosenAddress();
  std::lock_guard lock(chosen.mutex);
  chosen.set = true;
  chosen.url = std::move(url);
}

std::string CollectorAddress::Refusal(const std::string& url) {
  if (std::string problem = NoUrlReader(); !problem.empty()) return problem;
  // Parsed without flags, so libcurl doesn't guess a missing scheme; a bare host name is refused
  // as no valid URL.
  UrlHandle parsed = Parse(url);
  if (!parsed) return "not a valid URL";
  std::string scheme = Part(parsed.get(), CURLUPART_SCHEME).value_or("");
  std::string host = Part(parsed.get(), CURLUPART_HOST).value_or("");
  if (host.empty()) return "the URL names no host";
  if (scheme == "https") return "";
  if (scheme != "http") return "only https:// (or http:// to loopback) is supported, not " + scheme + "://";
  // Plain http sends the items unencrypted, so it is accepted only where they stay on this
  // machine.
  if (!IsLoopbackHost(host)) return "plain http:// is allowed only to loopback; use https:// for " + host;
  return "";
}

std::optional<std::string> CollectorAddress::Proxy() {
  Chosen& chosen = ChosenProxy();
  {
    std::lock_guard lock(chosen.mutex);
    // An empty string that was set means no proxy and hides the environment variable.
    if (chosen.set) return chosen.url && !chosen.url->empty() ? chosen.url : std::nullopt;
  }
  if (const char* fromEnvironment = std::getenv("VILLAGE_COLLECTOR_PROXY");
      fromEnvironment && *fromEnvironment)
    return std::string(fromEnvironment);
  return std::nullopt;
}

void CollectorAddress::SetProxy(std::optional<std::string> proxy) {
  Chosen& chosen = ChosenProxy();
  std::lock_guard lock(chosen.mutex);
  // Unlike SetDefault, nullopt here clears the choice, so the environment variable counts again.
  chosen.set = proxy.has_value();
  chosen.url = std::move(proxy);
}

std::string CollectorAddress::ProxyRefusal(const std::string& proxy) {
  if (std::string problem = NoUrlReader(); !problem.empty()) return problem;
  // The flag lets socks5 and socks5h through, which libcurl doesn't accept as URL schemes
  // otherwise. It lets unknown schemes through as well, hence the list below.
  UrlHandle parsed = Parse(proxy, CURLU_NON_SUPPORT_SCHEME);
  if (!parsed) return "not a valid proxy address (write it as http://host:port)";
  std::string scheme = Part(parsed.get(), CURLUPART_SCHEME).value_or("");
  if (Part(parsed.get(), CURLUPART_HOST).value_or("").empty()) return "the proxy address names no host";
  if (scheme != "http" && scheme != "https" && scheme != "socks5" && scheme != "socks5h")
    return "only http://, https://, socks5:// or socks5h:// proxies are supported, not " + scheme + "://";
  return "";
}

// An empty result means no proxy. Only https goes through one; plain http, which Refusal limits to
// loopback, connects directly. A refused proxy gives an empty result too, but
// AttributionClient::Start creates no sender in that case.
std::string CollectorAddress::ProxyFor(const std::string& url) {
  std::optional<std::string> proxy = Proxy();
  if (!proxy || !ProxyRefusal(*proxy).empty()) return "";
  UrlHandle parsed = Parse(url);
  if (!parsed || Part(parsed.get(), CURLUPART_SCHEME).value_or("") != "https") return "";
  return *proxy;
}

// Text that can't be parsed is replaced as a whole, because a password inside it couldn't be
// located and removed.
std::string CollectorAddress::Redacted(const std::string& url) {
  UrlHandle parsed = Parse(url);
  if (!parsed) return "(invalid address)";
  const CurlApi& api = *CurlLibrary::Get();
  // Setting a part to null removes it, so scheme, host, port and path remain for the log while
  // user, password and query are gone.
  api.url_set(parsed.get(), CURLUPART_USER, nullptr, 0);
  api.url_set(parsed.get(), CURLUPART_PASSWORD, nullptr, 0);
  api.url_set(parsed.get(), CURLUPART_QUERY, nullptr, 0);
  return Part(parsed.get(), CURLUPART_URL).value_or("(invalid address)");
}

}  // namespace engine::attribution
