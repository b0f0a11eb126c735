#include "platform/Platform.h"

namespace platform {
const char* PlatformName() { return "desktop-linux"; }
bool IsAndroid() { return false; }
}  // namespace platform
