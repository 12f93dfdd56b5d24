#include "BlockPool.h"

#include <algorithm>
#include <mutex>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VK_BLOCK_POOL_POISON 1
#endif
#elif defined(__SANITIZE_ADDRESS__)
#define VK_BLOCK_POOL_POISON 1
#endif
#ifdef VK_BLOCK_POOL_POISON
#include <sanitizer/asan_interface.h>
#endif

namespace {
constexpr std::size_t kGrain = 32;                         // block sizes are multiples of this
constexpr std::size_t kClasses = 64;                       // up to 2 KiB
[[maybe_unused]] constexpr std::size_t kSlabBytes = 8192;  // not with the poisoning pool
[[maybe_unused]] constexpr std::size_t kMostSlabBytes = 65536;
static_assert(kGrain % __STDCPP_DEFAULT_NEW_ALIGNMENT__ == 0);

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  std::mutex lock;
  FreeBlock* head[kClasses] = {};
  std::size_t held[kClasses] = {};  // blocks of each size taken from the heap
  std::size_t blocks = 0, free = 0;
};
constinit Lists g_lists;

// A block on a list is poisoned under AddressSanitizer, so that an object used after its end is
// still caught until the block is handed out again. Its link stays readable: the leak checker
// follows no pointer through poisoned memory.
void Poison(void* p, std::size_t n) {
#ifdef VK_BLOCK_POOL_POISON
  ASAN_POISON_MEMORY_REGION(static_cast<char*>(p) + sizeof(FreeBlock), n - sizeof(FreeBlock));
#else
  (void)p, (void)n;
#endif
}
void Unpoison(void* p, std::size_t n) {
#ifdef VK_BLOCK_POOL_POISON
  ASAN_UNPOISON_MEMORY_REGION(p, n);
#else
  (void)p, (void)n;
#endif
}

// The size class of a request; kClasses when it is too large for the lists.
std::size_t ClassOf(std::size_t size) { return size == 0 ? 0 : std::min((size - 1) / kGrain, kClasses); }
}  // namespace

namespace BlockPool {

void* Allocate(std::size_t request) {
  std::size_t cls = ClassOf(request);
  if (cls == kClasses) return ::operator new(request);
  [[maybe_unused]] std::size_t held = 0;  // blocks of this size taken so far, read with the miss
  {
    std::lock_guard guard(g_lists.lock);
    if (FreeBlock* b = g_lists.head[cls]) {
      Unpoison(b, (cls + 1) * kGrain);
      g_lists.head[cls] = b->next;
      --g_lists.free;
      return b;
    }
    held = g_lists.held[cls];
  }
  // A miss takes several blocks at once, the rest going on the list. Under AddressSanitizer each
  // block is a heap block of its own, so that overflows between blocks are caught.
  const std::size_t size = (cls + 1) * kGrain;
#ifdef VK_BLOCK_POOL_POISON
  const std::size_t count = 1;
#else
  // Each miss of a size takes as many again as that size holds already (up to 64 KiB at once), so
  // that a count still rising in play misses a few times, not once every slab's worth.
  const std::size_t count =
      std::clamp<std::size_t>(std::max(kSlabBytes / size, held), 1, std::max<std::size_t>(64, kMostSlabBytes / size));
#endif
  auto* slab = static_cast<unsigned char*>(::operator new(size* count));
  std::lock_guard guard(g_lists.lock);
  g_lists.blocks += count;
  g_lists.held[cls] += count;
  for (std::size_t i = 1; i < count; ++i) {
    auto* b = reinterpret_cast<FreeBlock*>(slab + i * size);
    b->next = g_lists.head[cls];
    g_lists.head[cls] = b;
    ++g_lists.free;
  }
  return slab;
}

void Free(void* p, std::size_t size) noexcept {
  if (!p) return;
  std::size_t cls = ClassOf(size);
  if (cls == kClasses) {
    ::operator delete(p);
    return;
  }
  std::lock_guard guard(g_lists.lock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = g_lists.head[cls];
  g_lists.head[cls] = b;
  ++g_lists.free;
  Poison(b, (cls + 1) * kGrain);
}

Stats Read() {
  std::lock_guard guard(g_lists.lock);
  return {g_lists.blocks, g_lists.free};
}

}  // namespace BlockPool
