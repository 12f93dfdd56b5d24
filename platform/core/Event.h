#pragma once
#include <cstdint>
#include <array>
#include <cstring>
#include <memory>
#include <functional>
#include <utility>
#include <vector>

// The one multicast event type. Handlers are called in the order they were added.
// A handler may add or remove handlers (itself included) while the event is raised:
// removed handlers are not called any more, added ones wait for the next raise.
//
// A handler is identified by the id that Add returns, or, for a member function,
// by its object and function, so that it can be removed the way it was added.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Id Add(Handler handler) { return Insert(std::move(handler), nullptr, {}); }

  template <typename C>
  Id Add(C* target, void (C::*method)(Args...)) {
    return Insert([target, method](Args... a) { (target->*method)(a...); }, target, KeyOf(method));
  }

  void Remove(Id id) {
    for (auto& e : _entries)
      if (e.id == id) Kill(e);
    Compact();
  }
  template <typename C>
  void Remove(C* target, void (C::*method)(Args...)) {
    auto key = KeyOf(method);
    for (auto& e : _entries)
      if (e.alive && e.target == target && e.method == key) { Kill(e); break; }
    Compact();
  }
  // Removes every handler bound to this object.
  void RemoveTarget(const void* target) {
    for (auto& e : _entries)
      if (e.target == target) Kill(e);
    Compact();
  }
  void Clear() {
    for (auto& e : _entries) Kill(e);
    Compact();
  }
  // Replaces every handler by this one (an assignment of a plain callback).
  Id Set(Handler handler) {
    Clear();
    return handler ? Add(std::move(handler)) : 0;
  }

  // Adds a handler that removes itself before it runs.
  Id Once(Handler handler) {
    auto shared = std::make_shared<std::pair<Handler, Id>>(std::move(handler), 0);
    Id id = Add([this, shared](Args... a) {
      Remove(shared->second);
      auto h = std::move(shared->first);
      if (h) h(a...);
    });
    shared->second = id;
    return id;
  }

  void Invoke(Args... args) {
    ++_depth;
    size_t n = _entries.size();
    for (size_t i = 0; i < n && i < _entries.size(); ++i) {
      if (!_entries[i].alive) continue;
      // Copy: the handler may remove itself and the vector may move.
      std::shared_ptr<Handler> h = _entries[i].fn;
      (*h)(args...);
    }
    --_depth;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  bool Empty() const {
    for (auto& e : _entries)
      if (e.alive) return false;
    return true;
  }
  size_t Count() const {
    size_t c = 0;
    for (auto& e : _entries) c += e.alive ? 1 : 0;
    return c;
  }
  explicit operator bool() const { return !Empty(); }

 private:
  using MethodKey = std::array<unsigned char, 16>;
  struct Entry {
    Id id;
    std::shared_ptr<Handler> fn;
    const void* target;
    MethodKey method;
    bool alive;
  };
  template <typename M>
  static MethodKey KeyOf(M method) {
    MethodKey k{};
    static_assert(sizeof(M) <= sizeof(MethodKey));
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  Id Insert(Handler h, const void* target, MethodKey key) {
    Id id = ++_nextId;
    _entries.push_back(Entry{id, std::make_shared<Handler>(std::move(h)), target, key, true});
    return id;
  }
  void Kill(Entry& e) { e.alive = false; }
  void Compact() {
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return !e.alive; });
  }

  std::vector<Entry> _entries;
  Id _nextId = 0;
  int _depth = 0;
};
