// Heap allocations made through operator new by this program so far.
#pragma once

namespace navbench {
[[nodiscard]] long allocationCount();
} // namespace navbench
