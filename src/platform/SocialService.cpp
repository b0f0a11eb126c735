/*
 * Gives access to one social service through a slot and implements the local one, which keeps two
 * flags and logs. Get makes a LocalSocial when the slot is empty.
 */
#include "platform/SocialService.h"

#include "engine/Log.h"
#include "platform/ServiceSlot.h"

namespace platform {
namespace {
ServiceSlot<SocialService>& Slot() {
  static auto* slot = new ServiceSlot<SocialService>([] { return std::unique_ptr<SocialService>(new LocalSocial()); });
  return *slot;
}
}  // namespace

SocialService& SocialService::Get() { return Slot().Get(); }
void SocialService::Set(std::unique_ptr<SocialService> service) { Slot().Set(std::move(service)); }

void LocalSocial::Init() {
  // Repeated calls are harmless and log only the first time.
  if (!initialized_) engine::Log::Info("social: initialised");
  initialized_ = true;
}

void LocalSocial::SetAutoLogAppEventsEnabled(bool enabled) {
  autoLog_ = enabled;
  engine::Log::Infof("social: automatic app-event logging {}", enabled ? "on" : "off");
}

}  // namespace platform
