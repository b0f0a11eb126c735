#pragma once
// What kind of device the game runs on: desktop Linux here. A test may pretend to be another device
// (a phone that asks the user's permission before tracking, say) with SetDevice.
namespace platform {

struct Device {
  const char* name = "desktop-linux";
  bool android = false;
  // The system asks the user before an app may track them across apps (a tracking-permission prompt).
  bool asksTrackingPermission = false;
};

const char* PlatformName();
bool IsAndroid();
bool AsksTrackingPermission();
const Device& CurrentDevice();
// Replaces the device; SetDevice(Device{}) goes back to the desktop.
void SetDevice(const Device& device);

}  // namespace platform
