// The allocations a piece of code makes, for the memory tests and the
// benchmarks: a program that links allocation_counter has its global
// operator new replaced by one that counts what it is asked for while
// counting is on, and that can be made to fail as when memory runs out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace allocations {

struct Count {
    uint64_t calls = 0;
    uint64_t bytes = 0;
};

// Counts from zero until Stop, which gives what was counted.
void Start();
Count Stop();

// While on, every allocation throws std::bad_alloc.
void FailAll(bool on);

} // namespace allocations
