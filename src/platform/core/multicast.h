#pragma once
// A multicast callback: handlers are added and removed by the token Add returned, and Invoke calls a
// snapshot of the handlers in the order they were added, so a handler may add or remove handlers
// (its own included) while the callback runs. Subscribe adds a handler that a Subscription removes when it
// goes (with its owner), unless the callback went first.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/subscription.h"

namespace engine {

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Multicast() = default;
  // A copy has the handlers but not the subscriptions: those stay with the original.
  Multicast(const Multicast& other) : handlers_(other.handlers_), nextToken_(other.nextToken_) {}
  Multicast& operator=(const Multicast& other) {
    handlers_ = other.handlers_;
    nextToken_ = other.nextToken_;
    return *this;
  }

  Token Add(Handler handler) {
    Token token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
  }
  // Adds `handler` until the returned subscription is reset or destroyed.
  [[nodiscard]] Subscription Subscribe(Handler handler) {
    if (!lifetime_) lifetime_ = std::make_shared<char>();
    return Subscription(lifetime_, this, Add(std::move(handler)), &RemoveFrom);
  }
  // Removes the handler of `token`; an unknown or already removed token is ignored.
  void Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == token) {
        handlers_.erase(it);
        return;
      }
  }
  void Clear() { handlers_.clear(); }
  bool empty() const { return handlers_.empty(); }
  size_t count() const { return handlers_.size(); }

  void Invoke(Args... args) const {
    if (handlers_.empty()) return;
    auto snapshot = handlers_;
    for (auto& entry : snapshot) entry.second(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  static void RemoveFrom(void* event, uint64_t token) { static_cast<Multicast*>(event)->Remove(token); }

  std::vector<std::pair<Token, Handler>> handlers_;
  Token nextToken_ = 1;
  // Expires with this callback, so that a subscription outliving it does nothing.
  std::shared_ptr<char> lifetime_;
};

}  // namespace engine
