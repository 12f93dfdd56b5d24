#pragma once
#include <memory>
#include <string>
#include <type_traits>

// Base of every scene object and asset the content can refer to.
// A Ref<T> reads as none once the object behind it has been destroyed.
struct Anchor {
  bool alive = true;
};

class Object {
 public:
  Object() : _anchor(std::make_shared<Anchor>()) {}
  virtual ~Object() { _anchor->alive = false; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::shared_ptr<Anchor>& GetAnchor() const { return _anchor; }
  // Set by Destroy; the object itself goes at the end of the frame.
  bool IsDestroying() const { return _destroying; }

 protected:
  friend class World;
  std::shared_ptr<Anchor> _anchor;
  bool _destroying = false;
};

// The lifetime marker of the object behind a pointer; none for a null pointer or one that is no
// engine object.
template <typename U> std::shared_ptr<Anchor> AnchorOf(U* p) {
  if (!p) return nullptr;
  if constexpr (std::is_base_of_v<Object, U>) {
    return p->GetAnchor();
  } else if constexpr (std::is_polymorphic_v<U>) {
    auto* o = dynamic_cast<Object*>(p);
    return o ? o->GetAnchor() : nullptr;
  } else {
    return nullptr;
  }
}

template <typename T> class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : _ptr(p), _anchor(::AnchorOf(p)) {}
  template <typename U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
      : _ptr(o.Get()), _anchor(o.Get() ? o.AnchorPtr() : nullptr) {}

  T* Get() const { return _anchor && _anchor->alive ? _ptr : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  void Reset() {
    _ptr = nullptr;
    _anchor.reset();
  }
  const std::shared_ptr<Anchor>& AnchorPtr() const { return _anchor; }

 private:
  T* _ptr = nullptr;
  std::shared_ptr<Anchor> _anchor;
};
