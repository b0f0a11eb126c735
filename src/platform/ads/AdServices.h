#pragma once
// Where the game finds its ad and attribution services. On the desktop these are the local ones
// (house ads, revenue kept in SQLite); a phone back end installs its own before the first use. Each lives
// in a ServiceSlot: made on first use and dropped when the engine resets, so every run starts afresh.
#include "platform/ads/AdNetworkService.h"
#include "platform/ads/AttributionService.h"
#include "platform/ads/LocalAdNetworkService.h"
#include "platform/ads/LocalMediationService.h"
#include "platform/ads/MediationService.h"

#include <memory>

namespace platform {

class AdServices {
 public:
  static MediationService& Mediation();
  static AdNetworkService& Network();
  static AttributionService& Attribution();

  // Replaces the services until the engine resets (a phone back end, a test double); nullptr goes back to
  // the local one. Pending work of the local services is dropped.
  static void Install(std::unique_ptr<MediationService> mediation, std::unique_ptr<AdNetworkService> network,
                      std::unique_ptr<AttributionService> attribution);

  // The local services when they are the ones in use, else nullptr (tests and tools).
  static LocalMediationService* LocalMediation();
  static LocalAdNetworkService* LocalNetwork();
  static LocalAttributionService* LocalAttribution();
};

}  // namespace platform
