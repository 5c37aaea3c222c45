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
};

}  // namespace engine::attribution
