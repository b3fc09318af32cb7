/*
 * Runs the ads from launch to reload. Awake claims the single instance and starts the consent
 * flow; only when the ad service says requests are allowed does StartAds load the first
 * interstitial and rewarded ad. Update then advances the pacing clock, which opens the countdown
 * popup through a hook once an interstitial is ready. Full-screen ads are held as integer handles,
 * 0 meaning none, and each close asks for the next ad. Service answers arrive through callbacks
 * that check the manager still exists before touching it.
 */
#include "services/ads_manager.h"

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/services/services.h"
#include "platform/storage/settings.h"
#include "platform/services/stand_in_services.h"
#include "platform/time/time.h"
#include "services/ads_hooks.h"
#include "services/service_keys.h"
#include "services/tracking_manager.h"

// A second manager fails the claim and returns here, so it neither replaces the presenter nor asks
// for consent again.
void AdsManager::Awake() {
    if (!Instance.Claim(this)) return;
    DontDestroyOnLoad(gameObject());
    // The desktop stand-in puts its simulated ads on screen through the interface.
    StandInServices::Get().SetPresenter([](FullScreenKind kind, std::function<void(bool)> closed) {
        // The hook is looked up at each showing, so one filled in after Awake still works. With no
        // hook the ad counts as watched, which lets the closing callback run and the next ad load.
        if (AdsHooks::Get().presentTestAd) AdsHooks::Get().presentTestAd(kind, std::move(closed));
        else if (closed) closed(true);
    });
    Initialized();
}

// Only the claimed instance clears the presenter; otherwise destroying a duplicate would take it
// from the manager still in use.
void AdsManager::OnDestroy() {
    if (Instance != this) return;
    Instance.Release(this);
    StandInServices::Get().SetPresenter(nullptr);
}

// Consent comes first and can end three ways: a stored answer is reused, the player is asked, or
// no form is required. With a stored 1 the service gets SetConsent(true); with 0 or a missing hook
// no question follows, and ads start only where CanRequestAds agrees.
void AdsManager::Initialized() {
    AdNetworkService& net = Services::Ads();
    Ref<AdsManager> self(this);
    auto consent = net.UpdateConsentInfo();
    consent->completed = [self](const ConsentInfo& info) {
        if (!self) return;
        if (!info.ok) {
            Log::Error("ads: consent update failed: " + info.error);
            return;
        }
        // The answer reaches the ad service even if the manager has gone in the meantime; only
        // starting the ads needs the manager.
        auto afterForm = [self](bool allowed) {
            Services::Ads().SetConsent(allowed);
            if (self && Services::Ads().CanRequestAds()) self->StartAds();
        };
        auto answered = [afterForm](bool allowed) {
            // The answer holds for later starts, as the consent service keeps it on a phone.
            StoredSettings::SetInt(ConsentKey, allowed ? 1 : 0);
            StoredSettings::Save();
            afterForm(allowed);
        };
        // HasKey separates "never answered" from "refused": reading the setting alone would give 0
        // for both, and a new player would never be asked.
        if (info.formRequired && StoredSettings::HasKey(ConsentKey)) {
            afterForm(StoredSettings::GetInt(ConsentKey, 0) == 1);
        } else if (info.formRequired) {
            if (AdsHooks::Get().askConsent) AdsHooks::Get().askConsent(answered);
            else Log::Warning("ads: consent is required and nothing can ask for it; no ads");
        } else if (Services::Ads().CanRequestAds()) {
            self->StartAds();
        }
    };
    // Meanwhile the mediation service starts with its key.
    auto mediation = Services::Mediation().Initialize(ServiceKeys::Get().AppLovinDevKey, "USER_ID");
    // This does not wait for consent, so IsLoadDone says nothing about whether ads may be
    // requested.
    mediation->completed = [self](const std::string& configuration) {
        Log::Info("ads: mediation initialised: " + configuration);
        if (self) self->IsLoadDone = true;
    };
}

// Initialized is public and may run again; the flag keeps a second pass from initialising the
// service twice and discarding ads already held.
void AdsManager::StartAds() {
    if (started_) return;
    started_ = true;
    Services::Ads().Initialize();
    LoadInterstitialAd();
    LoadRewardedAd();
}

void AdsManager::Update() {
    if (!CheckTimeInterstitial) return;
    // Real time: pauses and slow motion do not slow the pacing.
    CurrentTimeInterstitial += Time::unscaledDeltaTime;
    ShowInterAutoRealTime();
}

// A nonzero handle is not enough, since the service can still refuse to show an ad it has loaded.
bool AdsManager::InterstitialReady() const { return interstitialAd_ && Services::Ads().CanShow(interstitialAd_); }
bool AdsManager::RewardedReady() const { return rewardedAd_ && Services::Ads().CanShow(rewardedAd_); }

void AdsManager::ShowInterAutoRealTime() {
    // A countdown that leads to no ad would only interrupt the player.
    if (CurrentTimeInterstitial > NextTimeInterstitial && InterstitialReady()) {
        // Reset before the hook so the next frame does not open a second popup. Without a ready ad
        // the clock keeps counting: with a limit of 60 and an ad arriving at 75, the popup opens
        // at 75.
        CurrentTimeInterstitial = 0;
        CallHook(AdsHooks::Get().openShowInter);
    }
}

// Gives up the held interstitial before anything else, even if no new request can follow, so call
// it only when that ad is spent or unusable.
void AdsManager::LoadInterstitialAd() {
    AdNetworkService& net = Services::Ads();
    if (interstitialAd_) {
        net.DestroyAd(interstitialAd_);
        interstitialAd_ = 0;
    }
    reloadArmed_ = false;
    // One request at a time: the flag falls again on success and on failure, so a failed load does
    // not block later ones.
    if (!net.CanRequestAds() || loadingInterstitial_) return;
    loadingInterstitial_ = true;
    Ref<AdsManager> self(this);
    auto load = net.LoadInterstitial(ServiceKeys::Get().adUnitInterstitialId, ServiceKeys::Get().requestKeyword);
    load->completed = [self](const AdLoad& ad) {
        if (!self) return;
        self->loadingInterstitial_ = false;
        // The handle stays 0 and nothing retries by itself; the next ShowInterstitialAd asks
        // again.
        if (!ad.ok) {
            Log::Warning("interstitial ad failed to load an ad with error : " + ad.error);
            return;
        }
        self->interstitialAd_ = ad.handle;
        Log::Info("ads: interstitial loaded");
    };
}

// Disarms before loading, so a second close or failure for the same ad returns at once and does
// not destroy its replacement.
void AdsManager::Reload() {
    if (!reloadArmed_) return;
    reloadArmed_ = false;
    InterstitialAdPlacement.clear();
    LoadInterstitialAd();
}

// The report must precede Reload, which empties the placement.
void AdsManager::OnInterstitialClosed() {
    Log::Info("ads: interstitial closed");
    TrackingManager::TrackingInterstitialAdsSuccess(InterstitialAdPlacement);
    Reload();
}

// An unready ad triggers a load and a second check, which succeeds only if the service delivered
// at once. Otherwise the call returns without showing, and an ad that arrives later waits for the
// next call.
void AdsManager::ShowInterstitialAd(const std::string& placement) {
    InterstitialAdPlacement = placement;
    TrackingManager::TrackingShowInterstitialAds(placement, InterstitialReady());
    if (!InterstitialReady()) {
        Log::Warning("Interstitial ad is not ready yet.");
        LoadInterstitialAd();
        TrackingManager::TrackingShowInterstitialAds(placement, InterstitialReady());
        if (!InterstitialReady()) {
            if (interstitialAd_) reloadArmed_ = true;
            return;
        }
    }
    // Takes down the banner, not the interstitial, whose handle is still needed by Show below.
    DestroyAd();
    Ref<AdsManager> self(this);
    // Armed before Show so that a close reported from inside that call still leads to a reload.
    reloadArmed_ = true;
    bool shown = Services::Ads().Show(interstitialAd_, [self](bool) {
        if (self) self->OnInterstitialClosed();
    });
    if (!shown) {
        Log::Warning("ads: interstitial failed to show");
        Reload();
        return;
    }
    GameManager::UpTotalAdsInterstitial();
    shownInterstitials_++;
    CurrentTimeInterstitial = 0;
}

void AdsManager::LoadRewardedAd() {
    AdNetworkService& net = Services::Ads();
    if (rewardedAd_) {
        net.DestroyAd(rewardedAd_);
        rewardedAd_ = 0;
    }
    if (!net.CanRequestAds() || loadingRewarded_) return;
    loadingRewarded_ = true;
    Ref<AdsManager> self(this);
    auto load = net.LoadRewarded(ServiceKeys::Get().adUnitRewardlId);
    load->completed = [self](const AdLoad& ad) {
        if (!self) return;
        self->loadingRewarded_ = false;
        if (!ad.ok) Log::Warning("rewarded ad failed to load an ad with error : " + ad.error);
        else self->rewardedAd_ = ad.handle;
    };
}

// True means the ad went up, not that the reward was earned. The reward runs when the ad closes,
// before the reload and without needing the manager; the next ad is requested whether or not it
// was earned.
bool AdsManager::ShowRewardedAd(const std::string& placement, std::function<void()> reward) {
    if (!RewardedReady()) {
        LoadRewardedAd();
        return false;
    }
    Log::Info("ads: rewarded ad shown for " + placement);
    Ref<AdsManager> self(this);
    return Services::Ads().Show(rewardedAd_, [self, reward = std::move(reward)](bool earned) {
        if (earned && reward) reward();
        if (self) self->LoadRewardedAd();
    });
}

void AdsManager::LoadBanner() {
    if (!bannerView_) CreateBannerView();
    Services::Ads().LoadBanner(ServiceKeys::Get().adUnitBannerId, ServiceKeys::Get().requestKeyword);
}

void AdsManager::CreateBannerView() {
    if (bannerView_) DestroyAd();
    // The banner's own events only write diagnostic lines on the service's side.
    bannerView_ = true;
}

// Concerns the banner alone; the flag turns repeated calls into no-ops.
void AdsManager::DestroyAd() {
    if (!bannerView_) return;
    Services::Ads().DestroyBanner();
    bannerView_ = false;
}

void AdsManager::OnDestroyBanner() {
    if (bannerView_) Services::Ads().DestroyBanner();
}

REFLECT(AdsManager, Component, FIELD(IsLoadDone), FIELD(CheckTimeInterstitial), FIELD(NextTimeInterstitial),
        FIELD(CurrentTimeInterstitial), FIELD(isBlockOpenAds), FIELD(InterstitialAdPlacement), METHOD(LoadBanner),
        METHOD(DestroyAd), METHOD(SetNextTimeInterstitial))
