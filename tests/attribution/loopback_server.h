/*
 * Answers POST requests to /items on a background thread through a handler the test supplies, and
 * keeps each request body for the test to read back. The constructor binds before it starts the
 * thread, so url() has the real port at once. The destructor stops the server, then joins.
 */
#pragma once
// An in-process HTTP server on a free loopback port, for tests of the attribution sender.
#include <httplib.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace attribution_test {

class LoopbackServer {
 public:
  using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    server_.set_tcp_nodelay(true);
    server_.Post("/items", [this](const httplib::Request& request, httplib::Response& response) {
      {
        // The lock ends before the handler runs, so a handler may itself call bodies() without
        // deadlock.
        std::lock_guard lock(mutex_);
        bodies_.push_back(request.body);
      }
      handler_(request, response);
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~LoopbackServer() {
    server_.stop();
    thread_.join();
  }

  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/items"; }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  Handler handler_;
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> bodies_;
};

}  // namespace attribution_test
