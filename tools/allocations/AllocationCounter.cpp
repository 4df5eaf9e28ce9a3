// The replaced global operator new and delete over malloc and free.
#include "tools/allocations/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {

bool counting = false;
bool failing = false;
allocations::Count counted;

} // namespace

void* operator new(std::size_t size)
{
    if (failing)
        throw std::bad_alloc();
    if (counting) {
        // Counted before malloc is tried, so a request that then fails is included; one refused
        // through FailAll is not.
        ++counted.calls;
        counted.bytes += size;
    }
    // malloc(0) may return null, which would pass for exhausted memory here, so an empty request
    // takes one byte.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace allocations {

void Start()
{
    counted = Count();
    counting = true;
}

Count Stop()
{
    counting = false;
    return counted;
}

void FailAll(bool on) { failing = on; }

} // namespace allocations
