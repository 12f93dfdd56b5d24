#pragma once
#include <cstddef>

// Small blocks for things made and dropped every frame (routine frames, event handlers): a block
// of each size freed goes on its size's list for the next request. Blocks are never handed back to
// the heap, so after a warm-up the same work allocates nothing, and a world reset cannot free
// memory that a live object still holds. Requests larger than 2 KiB go to the heap.
namespace BlockPool {
void* Allocate(std::size_t size);
void Free(void* p, std::size_t size) noexcept;  // size as given to Allocate

struct Stats {
  std::size_t blocks = 0;  // taken from the heap
  std::size_t free = 0;    // on the lists now
};
Stats Read();

// For std::allocate_shared and the containers.
template <class T> struct Allocator {
  static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
  using value_type = T;
  Allocator() = default;
  template <class U> Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U> bool operator==(const Allocator<U>&) const { return true; }
};
}  // namespace BlockPool
