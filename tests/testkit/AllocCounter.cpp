// Kept in a file of its own so that the compiler never sees the malloc inside and a delete side by side.
#include "tests/testkit/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> gAllocations{0};
} // namespace

// The replacements pair malloc with free; g++ 12 warns on an inlined pair all the same.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t pSize) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(pSize ? pSize : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow forms too (std::stable_sort's buffer), so every new meets the matching delete.
void* operator new(std::size_t pSize, const std::nothrow_t&) noexcept {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(pSize ? pSize : 1);
}
void operator delete(void* pPtr) noexcept {
    std::free(pPtr);
}
void operator delete(void* pPtr, std::size_t) noexcept {
    std::free(pPtr);
}
void operator delete(void* pPtr, const std::nothrow_t&) noexcept {
    std::free(pPtr);
}
#pragma GCC diagnostic pop

long testkit::allocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}
