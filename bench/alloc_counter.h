#pragma once
// Counts heap allocations made through operator new in the benchmark program.
#include <cstdint>

namespace AllocCounter {
uint64_t Count();
}  // namespace AllocCounter

// Allocations made since this scope began.
class AllocScope {
 public:
  AllocScope() : _start(AllocCounter::Count()) {}
  uint64_t Since() const { return AllocCounter::Count() - _start; }

 private:
  uint64_t _start;
};
