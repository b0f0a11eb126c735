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
  const std::string text(reinterpret_cast<const char*>(data), size);
  engine::Json expected;
  bool refused = false;
  try {
    expected = engine::Json::parse(text);
  } catch (const engine::JsonError&) {
    refused = true;
  }
  try {
    const engine::JsonDocument doc = engine::JsonDocument::Parse(text);
    fuzz::Require(!refused, "the document reads a text the engine's Json refuses");
    const std::string difference = testsupport::JsonDifference(expected, doc.Root());
    if (!difference.empty()) std::fprintf(stderr, "fuzz: %s\n", difference.c_str());
    fuzz::Require(difference.empty(), "the document reads a value differently");
  } catch (const engine::JsonSyntaxError&) {
    fuzz::Require(refused, "the document refuses a text the engine's Json reads");
  }
  return 0;
}
