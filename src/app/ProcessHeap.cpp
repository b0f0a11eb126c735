#include "app/ProcessHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer) || __has_feature(thread_sanitizer)
#define TIDEMERGE_SANITIZED_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TIDEMERGE_SANITIZED_HEAP 1
#endif

namespace app {
namespace {
#if defined(__GLIBC__) && !defined(TIDEMERGE_SANITIZED_HEAP)
void* heapSpacer = nullptr;  // kept for the life of the process, never written
#endif

HeapPreparation Prepare() {
  HeapPreparation result;
#if defined(__GLIBC__) && !defined(TIDEMERGE_SANITIZED_HEAP)
  // Huge pages only cover whole 2 MiB-aligned spans, and malloc hands out the heap from its low end.
  // So: one spacer block fills the heap up to the next 2 MiB boundary (never written, so it never takes
  // memory), the heap is grown well past it in the same step, and that span is advised for huge pages.
  constexpr uintptr_t kHuge = uintptr_t{2} << 20;
  constexpr size_t kSpan = size_t{8} << 20;
  if (std::getenv("TIDEMERGE_SMALL_PAGES")) return result;
  void* brk = sbrk(0);
  if (brk == reinterpret_cast<void*>(-1)) return result;
  const uintptr_t end = reinterpret_cast<uintptr_t>(brk);
  const uintptr_t topStart = end - mallinfo2().keepcost;  // malloc's unused top block ends at the break
  uintptr_t boundary = (end + kHuge - 1) & ~(kHuge - 1);
  if (boundary - topStart < 4096) boundary += kHuge;
  // Blocks below these sizes come from the heap (so from the huge pages); a freed top is trimmed only
  // past the advised span, which would otherwise go back to small pages.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHuge * 2));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kSpan * 2));
  mallopt(M_TOP_PAD, static_cast<int>(kSpan));
  // The spacer's header goes where the top block starts; what follows it starts near the boundary.
  constexpr size_t kHeader = 2 * sizeof(size_t);
  void* spacer = boundary - topStart > 2 * kHeader ? std::malloc(boundary - topStart - 2 * kHeader) : nullptr;
  mallopt(M_TOP_PAD, 128 * 1024);
  const uintptr_t grown = reinterpret_cast<uintptr_t>(sbrk(0));
  if (reinterpret_cast<uintptr_t>(spacer) != topStart + kHeader || grown < boundary + kHuge) {
    std::free(spacer);  // not laid out as expected (another allocator, a heap that moved): leave it be
    return result;
  }
  if (madvise(reinterpret_cast<void*>(boundary), grown - boundary, MADV_HUGEPAGE) != 0) return result;
  heapSpacer = spacer;
  result.done = true;
  result.hugeBytes = grown - boundary;
#endif
  return result;
}
}  // namespace

HeapPreparation PrepareProcessHeap() {
  static HeapPreparation once = Prepare();
  return once;
}

}  // namespace app
