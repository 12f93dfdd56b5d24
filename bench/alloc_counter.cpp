#include "alloc_counter.h"

#include <cerrno>
#include <cstddef>
#include <atomic>

// glibc's allocator under its own names: the program's malloc family counts, then calls them.
// The default operator new goes through malloc, so it is counted here too.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void* __libc_valloc(size_t);
void* __libc_pvalloc(size_t);
void __libc_free(void*);
}

namespace {
std::atomic<uint64_t> g_all{0};
thread_local uint64_t t_mine = 0;  // trivial: no allocation on first use

inline void Count() {
  g_all.fetch_add(1, std::memory_order_relaxed);
  ++t_mine;
}
}  // namespace

uint64_t AllocCounter::Count() { return g_all.load(std::memory_order_relaxed); }
uint64_t AllocCounter::ThreadCount() { return t_mine; }

extern "C" {
void* malloc(size_t n) {
  Count();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
  Count();
  return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
  Count();
  return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) {
  Count();
  return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
  Count();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  Count();
  void* p = __libc_memalign(align, n);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t n) {
  Count();
  return __libc_valloc(n);
}
void* pvalloc(size_t n) {
  Count();
  return __libc_pvalloc(n);
}
}
