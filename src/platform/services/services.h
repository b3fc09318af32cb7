#pragma once
// Where the game finds its outside services. The desktop and headless build answers with the
// stand-ins (stand_in_services.h); a phone build installs its own versions at start.
#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/app_store.h"
#include "platform/services/gallery.h"
#include "platform/services/reachability.h"

namespace Services {
AppUpdateService& AppUpdate();
ReviewService& Review();
NetworkService& Network();
AdNetworkService& Ads();
MediationService& Mediation();
AnalyticsService& Analytics();
AttributionService& Attribution();
GalleryService& Gallery();
// Installs other versions (not owned: they outlive their use); a null puts the stand-in back.
void Install(AppUpdateService* update, ReviewService* review, NetworkService* network,
             GalleryService* gallery = nullptr);
// Stand-ins back in place with their default settings and an empty call list, pending answers
// dropped (tests start from here).
void Reset();
}  // namespace Services
