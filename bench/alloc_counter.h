#pragma once
// Counts heap allocations in the benchmark program: malloc and its kin, and so operator new too.
#include <cstdint>

namespace AllocCounter {
uint64_t Count();        // every thread
uint64_t ThreadCount();  // the calling thread's own
// Heap bytes in use (usable sizes, every thread), and the most in use since the last ResetPeak.
int64_t LiveBytes();
int64_t PeakBytes();
void ResetPeak();
}  // namespace AllocCounter

// Allocations the calling thread made since this scope began (worker threads left out).
class AllocScope {
 public:
  AllocScope() : _start(AllocCounter::ThreadCount()) {}
  uint64_t Since() const { return AllocCounter::ThreadCount() - _start; }

 private:
  uint64_t _start;
};
