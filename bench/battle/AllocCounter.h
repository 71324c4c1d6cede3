// Counts global operator new calls, so the battle benchmark can report allocations per step.
#pragma once

namespace battlebench {
[[nodiscard]] long allocationCount();
}
