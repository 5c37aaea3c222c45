// Which way the collector's posts travel: never through a proxy named by the machine's environment
// (http_proxy, https_proxy, ALL_PROXY), through the game's own proxy setting only for https://, and
// never through any proxy for a plain http:// collector on loopback.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "loopback_server.h"
#include "platform/attribution/collector_address.h"
#include "platform/attribution/http_poster.h"

namespace engine::attribution {
namespace {

using namespace std::chrono_literals;

// A loopback port that records the first bytes of every connection and closes it: a stand-in proxy.
class ConnectionRecorder {
 public:
  // Port 0 in the zeroed address lets the system pick a free port, which getsockname reads back.
  // The thread starts last, once the socket listens and port_ is set.
  ConnectionRecorder() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(socket_, 8);
    ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The socket is closed only after the join, because Serve() polls and accepts on it until it
  // sees stop_.
  ~ConnectionRecorder() {
    stop_ = true;
    thread_.join();
    ::close(socket_);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string received() const {
    std::lock_guard lock(mutex_);
    return received_;
  }

 private:
  // Handles one connection at a time: waits for it, stores what a single read of up to 512 bytes
  // returns, and closes it without answering.
  void Serve() {
    while (!stop_) {
      pollfd waiting{socket_, POLLIN, 0};
      // The 20 ms timeout makes an idle loop look at stop_ again, which keeps the destructor's
      // join short.
      if (::poll(&waiting, 1, 20) <= 0) continue;
      int connection = ::accept(socket_, nullptr, nullptr);
      if (connection < 0) continue;
      char buffer[512];
      pollfd readable{connection, POLLIN, 0};
      if (::poll(&readable, 1, 2000) > 0) {
        ssize_t got = ::read(connection, buffer, sizeof buffer);
        // Taken after the read, so received() is not held up while a client is slow to send.
        std::lock_guard lock(mutex_);
        if (got > 0) received_.append(buffer, static_cast<size_t>(got));
      }
      ::close(connection);
    }
  }

  int socket_ = -1;
  int port_ = 0;
  // Written by the destructor's thread and read by the serving thread, hence atomic.
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::string received_;
};

// Sets an environment variable for one scope, replacing any value it had, and leaves it unset
// afterwards. Only the name's pointer is kept, so the name must outlive the object, as a string
// literal does.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() { ::unsetenv(name_); }

 private:
  const char* name_;
};

class ProxyTest : public testing::Test {
 protected:
  // The proxy setting is static and would otherwise carry over into the next test.
  ~ProxyTest() override { CollectorAddress::SetProxy(std::nullopt); }
};

TEST_F(ProxyTest, TheMachinesProxyVariablesAreNotUsed) {
  ConnectionRecorder proxy;
  attribution_test::LoopbackServer collector(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  ScopedVariable http("http_proxy", proxy.url()), https("https_proxy", proxy.url()),
      all("ALL_PROXY", proxy.url()), upper("HTTP_PROXY", proxy.url());
  // Built after the variables are set, so they would be visible to it even if they were read only
  // at construction.
  HttpPoster poster(5s, nullptr);
  HttpResult result = poster.PostJson(collector.url(), "{}", "key");
  EXPECT_EQ(result.status, 200) << result.transportError;
  EXPECT_EQ(collector.bodies().size(), 1u);
  EXPECT_EQ(proxy.received(), "");
}

TEST_F(ProxyTest, TheGamesProxyCarriesHttpsButNeverPlainHttp) {
  ConnectionRecorder proxy;
  CollectorAddress::SetProxy(proxy.url());
  HttpPoster poster(3s, nullptr);
  // The recorder hangs up without answering, so this post cannot succeed and its result is
  // ignored. The .invalid domain is reserved and does not resolve, so the name has to reach the
  // proxy unresolved.
  poster.PostJson("https://collector.invalid/items", "{}", "key");
  // Serve() stores the bytes before it closes the connection, so they are already there when the
  // hang-up ends the post.
  EXPECT_EQ(proxy.received().rfind("CONNECT collector.invalid:443", 0), 0u) << proxy.received();

  // A fresh recorder, so the bytes of the https post above cannot be mistaken for plain http
  // traffic.
  ConnectionRecorder plainProxy;
  CollectorAddress::SetProxy(plainProxy.url());
  attribution_test::LoopbackServer collector(
      [](const httplib::Request&, httplib::Response& response) { response.status = 200; });
  HttpResult result = poster.PostJson(collector.url(), "{}", "key");
  EXPECT_EQ(result.status, 200) << result.transportError;
  EXPECT_EQ(plainProxy.received(), "");
}

TEST_F(ProxyTest, ProxyAddressesAreChecked) {
  // An empty string means the address is accepted; otherwise the result is the refusal's text.
  EXPECT_EQ(CollectorAddress::ProxyRefusal("http://proxy.invalid:3128"), "");
  EXPECT_EQ(CollectorAddress::ProxyRefusal("socks5h://127.0.0.1:1080"), "");
  EXPECT_NE(CollectorAddress::ProxyRefusal("ftp://proxy.invalid"), "");
  EXPECT_NE(CollectorAddress::ProxyRefusal("not a proxy"), "");
}

TEST_F(ProxyTest, TheGamesProxyVariableIsTheDefault) {
  // No proxy is set in code here, so Proxy() has to fall back on this variable.
  ScopedVariable variable("VILLAGE_COLLECTOR_PROXY", "http://127.0.0.1:9");
  EXPECT_EQ(CollectorAddress::Proxy(), std::string("http://127.0.0.1:9"));
}

}  // namespace
}  // namespace engine::attribution
