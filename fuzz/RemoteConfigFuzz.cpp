// The remote configuration's answer: any text is refused or read into values, and a value read as a
// number is a finite one (the ads' capping time takes it as it is).
#include "FuzzSupport.h"
#include "platform/LocalRemoteConfig.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto values = platform::LocalRemoteConfig::ParseValues(std::string(reinterpret_cast<const char*>(data), size), error);
  if (!values) {
    fuzz::Require(!error.empty(), "a refused answer says why");
    return 0;
  }
  for (const auto& [key, text] : *values) {
    platform::ConfigValue v(text);
    if (v.IsNumber()) fuzz::Require(std::isfinite(v.DoubleValue()), "a number value is not finite");
    (void)v.BooleanValue();
  }
  return 0;
}
