#pragma once
// The two attribution services: started with their keys, told the ad revenue.
#include <string>

#include "platform/scene/object.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "util/manager_instance.h"

class AdjustManager : public Component {
public:
    static inline FirstInstance<AdjustManager> Instance;
    std::string environment = "Sandbox";  // "Sandbox" (test) or "Production"
    std::string log = "Verbose";

    // A native ad was paid: revenue in whole currency units, as a decimal of the micros.
    static void HandleAdsmodAdPaidEvent(const AdValue& args);
    struct MediationAdInfo {
        double revenue = 0;
        std::string networkName, adUnitIdentifier, placement;
    };
    static void OnMAXAdRevenuePaidEvent(const std::string& adUnitId, const MediationAdInfo& adInfo);
    // micros / 1,000,000 as a decimal (a whole-number division would make small revenue zero).
    static double RevenueFromMicros(long long micros) { return double(micros) / 1000000.0; }

protected:
    void Awake() override;
    void OnDestroy() override;
};

class AppsFlyerManager : public Component {
public:
    static void logAdRevenue(const std::string& monetizationNetwork, const std::string& mediationNetwork,
                             double eventRevenue, const std::string& revenueCurrency,
                             const EventParams& additionalParameters);

protected:
    void Awake() override;
    void Start() override;
};

// Components of the outside services that hold nothing on this side.
class FirebaseInit : public Component {};
class FirebaseMessaging : public Component {};
class RemoteConfig : public Component {};
class SDKAdapt : public Component {};
class MaxAppLovin : public Component {};
