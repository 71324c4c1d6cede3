// Counts heap allocations of the program it is linked into: AllocCounter.cpp replaces the global
// operator new (plain and nothrow forms). Add that file to the SOURCES of a test or benchmark executable
// that counts; keep counting suites in executables of their own, since the replacement applies to all
// of the program.
#pragma once

namespace testkit {
// Calls of operator new made by this program so far.
[[nodiscard]] long allocationCount();
} // namespace testkit
