#pragma once
// A list of listeners (std::function) that a UI control calls: a button's click, a slider's
// new value. Listeners may add or remove listeners while being called; those added during a
// call wait for the next one.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace dl {

template <typename... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  // Returns an id for removeListener.
  int addListener(Listener fn) {
    listeners_.push_back({nextId_, std::move(fn)});
    return nextId_++;
  }
  void removeListener(int id) {
    for (auto& l : listeners_)
      if (l.id == id) l.fn = nullptr;
  }
  void removeAllListeners() {
    for (auto& l : listeners_) l.fn = nullptr;
  }
  std::size_t listenerCount() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += l.fn ? 1 : 0;
    return n;
  }

  void invoke(Args... args) {
    ++depth_;
    const std::size_t n = listeners_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (!listeners_[i].fn) continue;
      Listener fn = listeners_[i].fn;  // a copy: the listener may remove itself
      fn(args...);
    }
    if (--depth_ == 0) compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  void compact() {
    std::erase_if(listeners_, [](const Entry& e) { return !e.fn; });
  }
  std::vector<Entry> listeners_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace dl
