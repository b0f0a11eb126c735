// The script reader: any text is read or refused with the line it stops at; a refused script runs
// nothing and ends with code 1.
#include "FuzzSupport.h"
#include "app/ScriptRunner.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  app::ScriptRunner runner;
  bool read = runner.LoadText(std::string(reinterpret_cast<const char*>(data), size));
  if (!read) {
    fuzz::Require(runner.LoadError().rfind("script line ", 0) == 0, "a refusal does not name its line");
    fuzz::Require(runner.Finished() && runner.ExitCode() == 1, "a refused script does not end with code 1");
  }
  return 0;
}
