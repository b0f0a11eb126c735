#pragma once
// Counts heap allocations made by the benchmark process, so a benchmark can report allocations per frame.
#include <cstdint>

namespace bench {
uint64_t AllocationCount();
// Only those of the calling thread (work handed to a worker does not count).
uint64_t ThisThreadAllocationCount();
}
