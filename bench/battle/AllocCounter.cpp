// Replaces the global operator new to count allocations; in a file of its own so the compiler never sees
// the malloc and a delete side by side.
#include "AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
} // namespace

void* operator new(std::size_t pSize) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(pSize == 0 ? 1 : pSize)) return p;
    throw std::bad_alloc();
}
void operator delete(void* pPtr) noexcept { std::free(pPtr); }
void operator delete(void* pPtr, std::size_t) noexcept { std::free(pPtr); }

long battlebench::allocationCount() { return gAllocations.load(std::memory_order_relaxed); }
