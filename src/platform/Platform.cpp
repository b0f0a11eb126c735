/*
 * Holds one process-wide Device that the queries read at call time, so SetDevice takes effect from
 * the next call on.
 */
#include "platform/Platform.h"

namespace platform {
namespace {
Device& Current() {
  static Device d;
  return d;
}
}  // namespace

const char* PlatformName() { return Current().name; }
bool IsAndroid() { return Current().android; }
bool AsksTrackingPermission() { return Current().asksTrackingPermission; }
const Device& CurrentDevice() { return Current(); }
void SetDevice(const Device& device) { Current() = device; }

}  // namespace platform
