#pragma once
// A multicast callback: handlers are added and removed by the token Add returned, and Invoke calls a
// snapshot of the handlers in the order they were added, so a handler may add or remove handlers
// (its own included) while the callback runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = uint64_t;

  Token Add(Handler handler) {
    Token token = nextToken_++;
    handlers_.emplace_back(token, std::move(handler));
    return token;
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
  std::vector<std::pair<Token, Handler>> handlers_;
  Token nextToken_ = 1;
};

}  // namespace engine
