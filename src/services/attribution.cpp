/*
 * Starts two attribution services with their keys and passes ad revenue on to them. Both are
 * reached through one service interface, with a tag in each call telling them apart. Native and
 * mediation payments go to A through static handlers that need no component instance; payments
 * given to logAdRevenue go to B.
 */
#include "services/attribution.h"

#include "platform/base/log.h"
#include "platform/services/services.h"
#include "services/service_keys.h"

namespace {
constexpr const char* kServiceA = "A";
constexpr const char* kServiceB = "B";
}  // namespace

// Only the instance that wins the claim starts service A. The two settings travel as one string,
// "Sandbox/Verbose" by default.
void AdjustManager::Awake() {
    if (!Instance.Claim(this)) return;
    // The token is a secret of the publisher: handed to the service, never written down.
    Services::Attribution().Start(kServiceA, ServiceKeys::Get().adjustAppToken, environment + "/" + log);
}

void AdjustManager::OnDestroy() { Instance.Release(this); }

// Micros become whole units first: 2,500 micros are reported as 0.0025.
void AdjustManager::HandleAdsmodAdPaidEvent(const AdValue& args) {
    Log::Info("attribution: native ad paid " + std::to_string(args.valueMicros) + " micros " + args.currencyCode);
    Services::Attribution().AdRevenue(kServiceA, "ad_network", RevenueFromMicros(args.valueMicros), args.currencyCode, {});
}

// Revenue is passed unconverted and labelled USD, so callers must supply dollars. The separate
// adUnitId serves only when the info carries no identifier.
void AdjustManager::OnMAXAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo) {
    Services::Attribution().AdRevenue(kServiceA, "ad_mediation", adInfo.revenue, "USD",
                                      {{"network", adInfo.networkName},
                                       {"ad_unit", adInfo.adUnitIdentifier.empty() ? adUnitId : adInfo.adUnitIdentifier},
                                       {"placement", adInfo.placement}});
}

void AppsFlyerManager::Awake() {
    Services::Attribution().Start(kServiceB, ServiceKeys::Get().appsFlyerDevKey, ServiceKeys::Get().packageId);
}

void AppsFlyerManager::Start() { Log::Info("attribution: service B and its ad-revenue module started"); }

void AppsFlyerManager::logAdRevenue(const std::string& monetizationNetwork, const std::string& mediationNetwork,
                                    double eventRevenue, const std::string& revenueCurrency,
                                    const EventParams& additionalParameters) {
    // Copied because the caller's list is const; the mediation entry goes in front, and the
    // caller's own entries keep their order.
    EventParams extra = additionalParameters;
    extra.insert(extra.begin(), {"mediation", mediationNetwork});
    Services::Attribution().AdRevenue(kServiceB, monetizationNetwork, eventRevenue, revenueCurrency, extra);
}

REFLECT(AdjustManager, Component, FIELD(environment), FIELD(log))
REFLECT(AppsFlyerManager, Component)
REFLECT(FirebaseInit, Component)
REFLECT(FirebaseMessaging, Component)
REFLECT(RemoteConfig, Component)
REFLECT(SDKAdapt, Component)
REFLECT(MaxAppLovin, Component)
