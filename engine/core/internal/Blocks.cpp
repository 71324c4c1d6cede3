#include "engine/core/internal/Blocks.h"

#include <new>

namespace eng::detail {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool RECYCLE = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool RECYCLE = false;
#else
constexpr bool RECYCLE = true;
#endif
#else
constexpr bool RECYCLE = true;
#endif

constexpr std::size_t CLASS_BYTES = 64;
constexpr std::size_t CLASSES = 32;

struct FreeBlock {
    FreeBlock* next;
};
// Plain pointers, constant-initialised: usable before and after any static constructor or destructor.
FreeBlock* gFree[CLASSES] = {};
int gMade[CLASSES] = {}; // blocks of each class made so far

// The size class of pSize (1..CLASSES), or 0 when blocks of that size are not recycled.
std::size_t classOf(std::size_t pSize) {
    const std::size_t cls = (pSize + CLASS_BYTES - 1) / CLASS_BYTES;
    return RECYCLE && cls <= CLASSES ? cls : 0;
}

} // namespace

void* takeBlock(std::size_t pSize) {
    const std::size_t cls = classOf(pSize);
    if (cls == 0) return ::operator new(pSize);
    if (FreeBlock* b = gFree[cls - 1]) {
        gFree[cls - 1] = b->next;
        return b;
    }
    ++gMade[cls - 1];
    return ::operator new(cls* CLASS_BYTES);
}

void giveBlock(void* pBlock, std::size_t pSize) noexcept {
    if (pBlock == nullptr) return;
    const std::size_t cls = classOf(pSize);
    if (cls == 0) {
        ::operator delete(pBlock);
        return;
    }
    FreeBlock* b = ::new (pBlock) FreeBlock{gFree[cls - 1]};
    gFree[cls - 1] = b;
}

void reserveBlocks(std::size_t pSize, int pCount) {
    const std::size_t cls = classOf(pSize);
    if (cls == 0) return;
    while (gMade[cls - 1] < pCount) {
        ++gMade[cls - 1];
        gFree[cls - 1] = ::new (::operator new(cls* CLASS_BYTES)) FreeBlock{gFree[cls - 1]};
    }
}

} // namespace eng::detail
