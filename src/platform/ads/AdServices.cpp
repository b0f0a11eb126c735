/*
 * Holds one slot for each of the three ad services and lets callers get, replace or inspect what
 * is in it. Install clears the shared local ad server before it touches the slots, since filling a
 * slot destroys the service that was there.
 */
#include "platform/ads/AdServices.h"

#include "platform/ServiceSlot.h"
#include "platform/ads/LocalAdServer.h"

namespace platform {
namespace {

// Each lives for the process, like the engine's other systems.
ServiceSlot<MediationService>& MediationSlot() {
  // The slot is never deleted, so the pointer it registers with the engine stays valid. The
  // factory captures nothing, which lets it convert to the slot's plain function pointer.
  static auto* slot = new ServiceSlot<MediationService>([] { return std::unique_ptr<MediationService>(new LocalMediationService()); });
  return *slot;
}
ServiceSlot<AdNetworkService>& NetworkSlot() {
  static auto* slot = new ServiceSlot<AdNetworkService>([] { return std::unique_ptr<AdNetworkService>(new LocalAdNetworkService()); });
  return *slot;
}
ServiceSlot<AttributionService>& AttributionSlot() {
  static auto* slot =
      new ServiceSlot<AttributionService>([] { return std::unique_ptr<AttributionService>(new LocalAttributionService()); });
  return *slot;
}

}  // namespace

MediationService& AdServices::Mediation() { return MediationSlot().Get(); }
AdNetworkService& AdServices::Network() { return NetworkSlot().Get(); }
AttributionService& AdServices::Attribution() { return AttributionSlot().Get(); }

void AdServices::Install(std::unique_ptr<MediationService> mediation, std::unique_ptr<AdNetworkService> network,
                         std::unique_ptr<AttributionService> attribution) {
  // Jobs of the local services in flight must not outlive them.
  LocalAdServer::Get().OnReset();
  MediationSlot().Set(std::move(mediation));
  NetworkSlot().Set(std::move(network));
  AttributionSlot().Set(std::move(attribution));
}

// Asking counts as a first use: an empty slot gets its local service here, and the cast gives
// nullptr when another back end is installed.
LocalMediationService* AdServices::LocalMediation() { return dynamic_cast<LocalMediationService*>(&Mediation()); }
LocalAdNetworkService* AdServices::LocalNetwork() { return dynamic_cast<LocalAdNetworkService*>(&Network()); }
LocalAttributionService* AdServices::LocalAttribution() { return dynamic_cast<LocalAttributionService*>(&Attribution()); }

}  // namespace platform
