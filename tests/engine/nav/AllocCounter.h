// Heap allocations made through operator new by this test program so far.
#pragma once

namespace navtest {
[[nodiscard]] long allocationCount();
} // namespace navtest
