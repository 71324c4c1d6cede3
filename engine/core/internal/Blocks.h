// Recycled heap blocks for the engine's short-lived bookkeeping (handle states, routine frames): a block
// given back is kept on the list of its size class (multiples of 64 bytes up to 2 KiB) and handed out
// again, so a warm working set no longer reaches the heap. Larger sizes go straight to the heap. Kept
// blocks live as long as the process. Main thread only. Under the address sanitizer every block comes
// from the heap, so misuse stays visible.
#pragma once

#include <cstddef>

namespace eng::detail {

[[nodiscard]] void* takeBlock(std::size_t pSize);
// pSize is the size pBlock was taken with.
void giveBlock(void* pBlock, std::size_t pSize) noexcept;
// Makes blocks of pSize until at least pCount of them exist (taken or kept), so that many can be taken
// later without reaching the heap.
void reserveBlocks(std::size_t pSize, int pCount);

} // namespace eng::detail
