#pragma once
// Puts the growth of the process's heap on transparent huge pages. A fresh 4 KiB page costs a fault,
// zeroing and bookkeeping the first time it is touched, and a battle process touches about 2 MiB of heap
// in a few milliseconds: one huge page costs a small part of that. Called first thing in main().
namespace app {

struct HeapPreparation {
  bool done = false;       // false: the heap is left as it was (no glibc, a sanitizer, THP refused, ...)
  unsigned long hugeBytes = 0;  // the heap span advised for huge pages
};

// Once per process; later calls return the first answer.
HeapPreparation PrepareProcessHeap();

}  // namespace app
