#include "app/ProcessHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool HugePagesOffered() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return !text.empty() && text.find("[never]") == std::string::npos;
}

// The "THPeligible" line of the mapping that holds `p`, or -1.
int HugeEligible(const void* p) {
  std::ifstream in("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(p);
  bool inside = false;
  for (std::string line; std::getline(in, line);) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (line.find(':') > line.find(' ') && (head >> std::hex >> from >> dash >> to) && dash == '-') {
      inside = from <= at && at < to;
    } else if (inside && line.rfind("THPeligible:", 0) == 0) {
      return std::stoi(line.substr(12));
    }
  }
  return -1;
}

TEST(ProcessHeap, TheHeapGrowsOnHugePagesAndStillWorksAsAHeap) {
  app::HeapPreparation prepared = app::PrepareProcessHeap();
  if (!prepared.done) GTEST_SKIP() << "heap left as it is in this build (sanitizer or another allocator)";
  EXPECT_GE(prepared.hugeBytes, 2u << 20);
  EXPECT_EQ(app::PrepareProcessHeap().hugeBytes, prepared.hugeBytes) << "a second call changes nothing";

  // A block of the size a scene's objects take lands in the span advised for huge pages.
  auto* fresh = static_cast<unsigned char*>(std::malloc(256 * 1024));
  std::memset(fresh, 1, 256 * 1024);
  if (HugePagesOffered()) {
    EXPECT_EQ(HugeEligible(fresh), 1);
  }
  std::free(fresh);

  // Blocks of all sizes up to 64 KiB come and go, written end to end, and keep their contents.
  std::vector<std::pair<unsigned char*, size_t>> blocks;
  for (size_t i = 0; i < 400; ++i) {
    size_t size = 16 + (i * 7919) % (64 * 1024);
    auto* p = static_cast<unsigned char*>(std::malloc(size));
    ASSERT_NE(p, nullptr);
    std::memset(p, static_cast<int>(i & 0xff), size);
    blocks.emplace_back(p, size);
    if (i % 3 == 0) {
      std::free(blocks[i / 2].first);
      blocks[i / 2].first = nullptr;
    }
  }
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (!blocks[i].first) continue;
    EXPECT_EQ(blocks[i].first[0], static_cast<unsigned char>(i & 0xff));
    EXPECT_EQ(blocks[i].first[blocks[i].second - 1], static_cast<unsigned char>(i & 0xff));
  }
  for (auto& b : blocks) std::free(b.first);
}

}  // namespace
