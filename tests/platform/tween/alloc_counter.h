#pragma once

#include <cstdint>

// Heap allocations made through operator new since the program started (this test binary replaces
// the global operator new to count them).
std::uint64_t AllocationCount();
