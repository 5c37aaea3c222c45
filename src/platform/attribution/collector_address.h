#pragma once
// The collector address: where it comes from, which addresses are allowed, and how it is shown in logs.
#include <optional>
#include <string>

namespace engine::attribution {

class CollectorAddress {
 public:
  // The address the app chose (SetDefault), else the VILLAGE_COLLECTOR_URL environment variable, else none.
  static std::optional<std::string> Default();
  static void SetDefault(std::optional<std::string> url);

  // Empty when the address may be used; otherwise why not. HTTPS goes anywhere; plain HTTP only to
  // loopback (localhost, 127.0.0.0/8, ::1), so nothing travels unencrypted off the machine.
  static std::string Refusal(const std::string& url);
  // The address without user name or password, for log lines.
  static std::string Redacted(const std::string& url);

  // The proxy configured for the game (SetProxy, else the VILLAGE_COLLECTOR_PROXY environment variable),
  // else none. The usual http_proxy/https_proxy/ALL_PROXY variables are never used: they belong to
  // the machine, not to the game.
  static std::optional<std::string> Proxy();
  // A proxy address, "" for a direct connection, or none: back to the environment variable's rule.
  static void SetProxy(std::optional<std::string> proxy);
  // Empty when `proxy` may be used; otherwise why not (http://, https://, socks5:// or socks5h:// with a
  // host).
  static std::string ProxyRefusal(const std::string& proxy);
  // What the HTTP client is to use for `url`: the configured proxy for an https:// collector, and ""
  // (a direct connection) otherwise; a loopback http:// collector is never reached through a proxy,
  // where its traffic would travel unencrypted.
  static std::string ProxyFor(const std::string& url);
};

}  // namespace engine::attribution
