// The read-only document against the engine's Json: any text is read by both to the same values, or
// refused by both.
#include "FuzzSupport.h"
#include "../tests/support/JsonSame.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string difference = testsupport::ReadDifference(std::string(reinterpret_cast<const char*>(data), size));
  if (!difference.empty()) std::fprintf(stderr, "fuzz: %s\n", difference.c_str());
  fuzz::Require(difference.empty(), "the document reads a text otherwise than the engine's Json");
  return 0;
}
