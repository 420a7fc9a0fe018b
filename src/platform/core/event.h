#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace platform {

// Multicast event. Listeners fire in subscription order on the thread that invokes (the main thread
// for every event of the game). A listener may subscribe or unsubscribe any listener, itself included,
// while the event runs: removals take effect at once, additions from the next invocation.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  Token Subscribe(Handler handler) {
    Token t = ++nextToken_;
    entries_.push_back({t, std::move(handler)});
    return t;
  }
  void Unsubscribe(Token token) {
    for (auto& e : entries_)
      if (e.token == token) e.token = 0;
    if (depth_ == 0) Compact();
  }
  bool HasListeners() const {
    for (const auto& e : entries_)
      if (e.token != 0) return true;
    return false;
  }
  void Invoke(Args... args) {
    ++depth_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i)
      if (entries_[i].token != 0) entries_[i].handler(args...);
    if (--depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_)
      e.token = 0;
    if (depth_ == 0) Compact();
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> entries_;
  Token nextToken_ = 0;
  int depth_ = 0;
};

}  // namespace platform
