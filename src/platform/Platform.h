#pragma once
// What kind of device the game runs on. On desktop there is no Android activity and no ad or analytics
// service; the stand-ins in this folder answer as those services do before they are ready.
namespace platform {
const char* PlatformName();
bool IsAndroid();
}  // namespace platform
