#pragma once
// Counts heap allocations made by the benchmark process, so a benchmark can report allocations per frame.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
}
