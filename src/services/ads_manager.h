#pragma once
// The ads: consent and the ad services at launch, the pacing clock of interstitials, the banner,
// the interstitial and the rewarded ad. One per game; it keeps its scene object across scene
// loads, so its clock and its held ads live as long as the game.
#include <functional>
#include <string>

#include "platform/scene/object.h"
#include "util/manager_instance.h"

class AdsManager : public Component {
public:
    static inline FirstInstance<AdsManager> Instance;
    // Stored setting: the player's answer on the consent form, 1 allowed, 0 refused.
    static constexpr const char* ConsentKey = "AdsConsent";

    bool IsLoadDone = false;             // the mediation service reported it is initialised
    bool CheckTimeInterstitial = false;  // the pacing clock runs (from the first map choice on)
    float NextTimeInterstitial = 60;     // seconds between interstitials
    float CurrentTimeInterstitial = 0;   // seconds since the last one, unscaled
    bool isBlockOpenAds = false;         // an in-app update runs
    std::string InterstitialAdPlacement;

    // Consent update, then the form, then the ad services (also when created).
    void Initialized();
    // Past NextTimeInterstitial with an interstitial at hand: the clock restarts and the
    // countdown popup opens.
    void ShowInterAutoRealTime();
    void SetNextTimeInterstitial() { CurrentTimeInterstitial = 0; }
    void ShowInterstitialAd(const std::string& placement);
    void LoadInterstitialAd();
    void LoadBanner();
    void CreateBannerView();
    void DestroyAd();
    void OnDestroyBanner();
    void LoadMaxSDK() {}
    // Shows the rewarded ad; `reward` runs only if it is watched to the end. False: no ad to show
    // (none held, or ads not allowed); a new one is asked for.
    bool ShowRewardedAd(const std::string& placement, std::function<void()> reward);
    void LoadRewardedAd();

    // The held interstitial, 0 for none.
    int InterstitialAd() const { return interstitialAd_; }
    bool InterstitialReady() const;
    bool RewardedReady() const;
    // Interstitials shown since this manager started, and ad requests made.
    int ShownInterstitials() const { return shownInterstitials_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StartAds();
    void Reload();
    void OnInterstitialClosed();

    int interstitialAd_ = 0;
    int rewardedAd_ = 0;
    bool loadingInterstitial_ = false;
    bool loadingRewarded_ = false;
    bool reloadArmed_ = false;  // one reload per held interstitial, however often it is attached
    bool bannerView_ = false;
    int shownInterstitials_ = 0;
    bool started_ = false;
};
