#include "alloc_counter.h"

#include <malloc.h>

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
std::atomic<int64_t> g_live{0}, g_peak{0};
thread_local uint64_t t_mine = 0;  // trivial: no allocation on first use

inline void Count() {
  g_all.fetch_add(1, std::memory_order_relaxed);
  ++t_mine;
}
// A block given out (or taken back, negative): the high-water mark follows.
inline void* Track(void* p) {
  if (!p) return p;
  int64_t live = g_live.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed) +
                 static_cast<int64_t>(malloc_usable_size(p));
  int64_t peak = g_peak.load(std::memory_order_relaxed);
  while (live > peak && !g_peak.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {}
  return p;
}
inline void Untrack(void* p) {
  if (p) g_live.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
}  // namespace

uint64_t AllocCounter::Count() { return g_all.load(std::memory_order_relaxed); }
uint64_t AllocCounter::ThreadCount() { return t_mine; }
int64_t AllocCounter::LiveBytes() { return g_live.load(std::memory_order_relaxed); }
int64_t AllocCounter::PeakBytes() { return g_peak.load(std::memory_order_relaxed); }
void AllocCounter::ResetPeak() { g_peak.store(g_live.load(std::memory_order_relaxed), std::memory_order_relaxed); }

extern "C" {
void* malloc(size_t n) {
  Count();
  return Track(__libc_malloc(n));
}
void* calloc(size_t n, size_t size) {
  Count();
  return Track(__libc_calloc(n, size));
}
void* realloc(void* p, size_t n) {
  Count();
  int64_t before = p ? static_cast<int64_t>(malloc_usable_size(p)) : 0;
  void* q = __libc_realloc(p, n);
  if (!q && n > 0) return q;                            // failed: p is kept as it was
  g_live.fetch_sub(before, std::memory_order_relaxed);  // p is gone (moved, or freed for n == 0)
  return Track(q);
}
void free(void* p) {
  Untrack(p);
  __libc_free(p);
}
void* memalign(size_t align, size_t n) {
  Count();
  return Track(__libc_memalign(align, n));
}
void* aligned_alloc(size_t align, size_t n) {
  Count();
  return Track(__libc_memalign(align, n));
}
int posix_memalign(void** out, size_t align, size_t n) {
  if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
  Count();
  void* p = Track(__libc_memalign(align, n));
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void* valloc(size_t n) {
  Count();
  return Track(__libc_valloc(n));
}
void* pvalloc(size_t n) {
  Count();
  return Track(__libc_pvalloc(n));
}
}
