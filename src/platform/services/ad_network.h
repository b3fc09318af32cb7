#pragma once
// The ad network and the ad mediation service, as the game asks for them. Every answer comes back
// later through a Request (service_request.h); full-screen ads report their end through the
// callback given to Show.
#include <functional>
#include <string>

#include "platform/services/service_request.h"

struct ConsentInfo {
    bool ok = false;  // the consent service answered
    std::string error;
    bool formRequired = false;  // the player must be asked before any ad is requested
};

// What the network says about one ad it was asked for.
struct AdLoad {
    bool ok = false;
    std::string error;
    int handle = 0;  // 0: no ad
};

// A paid event: the value in micro units of the currency.
struct AdValue {
    long long valueMicros = 0;
    std::string currencyCode;
};

struct NativeAdContent {
    std::string headline;
    std::string network;  // the network name shown on the cell
};

enum class FullScreenKind { Interstitial, Rewarded };

class AdNetworkService {
public:
    virtual ~AdNetworkService() = default;
    virtual Request<ConsentInfo> UpdateConsentInfo() = 0;
    // The player's answer on the consent form.
    virtual void SetConsent(bool allowed) = 0;
    // Consent allows requesting ads (asked after the update and the form).
    virtual bool CanRequestAds() const = 0;
    virtual void Initialize() = 0;

    virtual Request<AdLoad> LoadInterstitial(const std::string& unitId, const std::string& keyword) = 0;
    virtual Request<AdLoad> LoadRewarded(const std::string& unitId) = 0;
    virtual Request<AdLoad> LoadNative(const std::string& unitId) = 0;
    virtual NativeAdContent NativeContent(int handle) const = 0;
    // A held full-screen ad that has not been shown yet.
    virtual bool CanShow(int handle) const = 0;
    // Shows it and answers true; `closed(earned)` comes when the player leaves it (earned: a
    // rewarded ad was watched to the end). An ad that cannot be shown is refused (false).
    virtual bool Show(int handle, std::function<void(bool earned)> closed) = 0;
    // Paid events of a held ad go to `paid` until the ad is destroyed.
    virtual void WatchPaid(int handle, std::function<void(const AdValue&)> paid) = 0;
    virtual void DestroyAd(int handle) = 0;

    virtual void LoadBanner(const std::string& unitId, const std::string& keyword) = 0;
    virtual void DestroyBanner() = 0;
    virtual bool BannerShown() const = 0;
};

class MediationService {
public:
    virtual ~MediationService() = default;
    // Answers the configuration text once the service is initialised.
    virtual Request<std::string> Initialize(const std::string& sdkKey, const std::string& userId) = 0;
};
