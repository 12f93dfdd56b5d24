#pragma once
#include <cstdint>
#include <array>
#include <cstring>
#include <memory>
#include <type_traits>
#include <functional>
#include <utility>
#include <vector>

#include "BlockPool.h"
#include "Object.h"

// The one multicast event type. Handlers are called in the order they were added.
// A handler may add or remove handlers (itself included) while the event is raised:
// removed handlers are not called any more, added ones wait for the next raise.
//
// A handler is identified by the id that Add returns, or, for a member function,
// by its object and function, so that it can be removed the way it was added.
//
// A handler bound to an engine object (a member function of it, or a callable given
// with its owner) ends with that object: once it is destroyed the handler is dropped,
// whether or not it removed itself.
template <typename... Args> class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = uint64_t;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  Id Add(Handler handler) { return Insert(std::move(handler), nullptr, {}, nullptr); }

  template <typename C> Id Add(C* target, void (C::*method)(Args...)) {
    // The handler and its binding share one pooled block; the handler captures only the block,
    // so it stays in std::function's own storage and adding allocates nothing once warm.
    struct Bound {
      Handler fn;
      C* target;
      void (C::*method)(Args...);
    };
    auto b = std::allocate_shared<Bound>(BlockPool::Allocator<Bound>());
    b->target = target;
    b->method = method;
    b->fn = [p = b.get()](Args... a) { (p->target->*p->method)(a...); };
    Handler* fn = &b->fn;
    return Insert(std::shared_ptr<Handler>(std::move(b), fn), target, KeyOf(method), ::AnchorOf(target));
  }
  // A callable that lives as long as its owner (a lambda that captures the owner's this).
  // RemoveTarget(owner) removes it too.
  template <typename O, typename F>
  requires std::is_base_of_v<Object, O> &&
      (!std::is_member_pointer_v<std::decay_t<F>>)&&std::is_invocable_v<F&, Args...> Id Add(O* owner, F&& handler) {
    return Insert(Handler(std::forward<F>(handler)), owner, {}, owner ? owner->GetAnchor() : nullptr);
  }

  void Remove(Id id) {
    for (auto& e : _entries)
      if (e.id == id) Kill(e);
    Compact();
  }
  template <typename C> void Remove(C* target, void (C::*method)(Args...)) {
    auto key = KeyOf(method);
    for (auto& e : _entries)
      if (Live(e) && e.target == target && e.method == key) {
        Kill(e);
        break;
      }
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
      if (!Live(_entries[i])) continue;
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
      if (Live(e)) return false;
    return true;
  }
  size_t Count() const {
    size_t c = 0;
    for (auto& e : _entries) c += Live(e) ? 1 : 0;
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
    std::shared_ptr<Anchor> owner;  // null for plain handlers
    bool alive;
  };
  static bool Live(const Entry& e) { return e.alive && (!e.owner || e.owner->alive); }
  template <typename M> static MethodKey KeyOf(M method) {
    MethodKey k{};
    static_assert(sizeof(M) <= sizeof(MethodKey));
    std::memcpy(k.data(), &method, sizeof(M));
    return k;
  }
  Id Insert(Handler h, const void* target, MethodKey key, std::shared_ptr<Anchor> owner) {
    return Insert(std::allocate_shared<Handler>(BlockPool::Allocator<Handler>(), std::move(h)), target, key,
                  std::move(owner));
  }
  Id Insert(std::shared_ptr<Handler> fn, const void* target, MethodKey key, std::shared_ptr<Anchor> owner) {
    Id id = ++_nextId;
    _entries.push_back(Entry{id, std::move(fn), target, key, std::move(owner), true});
    return id;
  }
  void Kill(Entry& e) { e.alive = false; }
  void Compact() {
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return !Live(e); });
  }

  std::vector<Entry> _entries;
  Id _nextId = 0;
  int _depth = 0;
};
