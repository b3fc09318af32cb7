#pragma once
// The desktop and headless versions of the outside services: they answer as their settings say,
// after the settings' delay, and note every call for tests and the state dump.
#include <map>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/reflect.h"
#include "platform/services/ad_network.h"
#include "platform/services/analytics_service.h"
#include "platform/services/app_store.h"
#include "platform/services/reachability.h"
#include "platform/services/service_settings.h"

// The ads are simulated test ads: nothing is requested from or sent to anyone. A full-screen ad
// is put on screen by the presenter the game installs (without one it closes after the delay,
// watched). Analytics and attribution go, in order, to a list kept for the state dump and, once a
// file is set, to one JSON line each in that file.
class StandInServices : public AppUpdateService,
                        public ReviewService,
                        public NetworkService,
                        public AdNetworkService,
                        public MediationService,
                        public AnalyticsService,
                        public AttributionService,
                        public GalleryService {
public:
    using Presenter = std::function<void(FullScreenKind, std::function<void(bool earned)>)>;

    static StandInServices& Get();

    void Configure(const ServiceSettings& s);
    const ServiceSettings& settings() const { return settings_; }
    // What was asked, in order: "update.check", "update.start", "review.request", "review.launch",
    // "consent.update", "ads.initialize", "interstitial.load", "rewarded.load", "native.load",
    // "banner.load", "mediation.initialize" and the shows ("interstitial.show", "rewarded.show").
    // "gallery.permission", "gallery.pick".
    const std::vector<std::string>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }

    Request<AppUpdateInfo> RequestUpdateInfo() override;
    Request<UpdateFlow> StartImmediateUpdate(const AppUpdateInfo& info, bool allowAssetPackDeletion) override;
    Request<ReviewFlow> RequestReviewFlow() override;
    Request<ReviewOutcome> LaunchReviewFlow(const ReviewFlow& flow) override;
    Reachability reachability() const override { return settings_.network; }

    Request<ConsentInfo> UpdateConsentInfo() override;
    void SetConsent(bool allowed) override;
    bool CanRequestAds() const override;
    void Initialize() override;
    Request<AdLoad> LoadInterstitial(const std::string& unitId, const std::string& keyword) override;
    Request<AdLoad> LoadRewarded(const std::string& unitId) override;
    Request<AdLoad> LoadNative(const std::string& unitId) override;
    NativeAdContent NativeContent(int handle) const override;
    bool CanShow(int handle) const override;
    bool Show(int handle, std::function<void(bool earned)> closed) override;
    void WatchPaid(int handle, std::function<void(const AdValue&)> paid) override;
    void DestroyAd(int handle) override;
    void LoadBanner(const std::string& unitId, const std::string& keyword) override;
    void DestroyBanner() override;
    bool BannerShown() const override { return banner_; }
    Request<std::string> Initialize(const std::string& sdkKey, const std::string& userId) override;

    Request<DependencyStatus> CheckDependencies() override;
    void SetCollection(bool on) override { collecting_ = on; }
    void SubscribePush(std::function<void(const std::string&)> token, std::function<void(bool)> message) override;
    void LogEvent(const std::string& name, const EventParams& params) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void Start(const std::string& service, const std::string& key, const std::string& detail) override;
    void AdRevenue(const std::string& service, const std::string& source, double revenue, const std::string& currency,
                   const EventParams& extra) override;

    void SetPresenter(Presenter p) { presenter_ = std::move(p); }
    // Where analytics lines are appended ("" keeps them in memory only).
    void SetAnalyticsFile(const std::string& path) { analyticsFile_ = path; }
    // Every analytics and attribution line sent so far, oldest first.
    const std::vector<Json>& analytics() const { return analytics_; }
    // The simulated paid value of every native ad, in micro units of USD.
    static constexpr long long kNativePaidMicros = 1500;
    // Forgets ads, consent, analytics lines and the presenter (the settings stay).
    void ClearAds();
    // Where the gallery's pictures are: <data-dir>/Photos unless the run names another folder.
    void SetPhotosFolder(std::string folder) { photosFolder_ = std::move(folder); }
    const std::string& photosFolder() const { return photosFolder_; }
    // Shows the image files of the photos folder and answers with the chosen one ("" cancels).
    using Picker = std::function<void(const std::vector<std::string>& files, std::function<void(std::string)> answer)>;
    void SetPicker(Picker picker) { picker_ = std::move(picker); }
    Request<GalleryPermission> RequestPermission() override;
    Request<GalleryPick> PickImage(const std::string& title, const std::string& mimeFilter) override;
    bool LoadImageAtPath(const std::string& path, Image& out, std::string* error) override;

private:
    Request<AdLoad> LoadAd(const std::string& call, FullScreenKind kind);
    void Record(Json line);
    // Shows or hides the stand-in banner: a marked box at the top-right corner of the screen.
    void SetBanner(bool shown);

    struct HeldAd {
        FullScreenKind kind = FullScreenKind::Interstitial;
        bool native = false;
        bool shown = false;
        std::function<void(const AdValue&)> paid;
    };
    ServiceSettings settings_;
    std::map<int, HeldAd> ads_;
    bool consentGiven_ = false;
    bool banner_ = false;
    int bannerOverlay_ = 0;  // the drawn stand-in banner while one is shown
    bool collecting_ = false;
    Presenter presenter_;
    std::string analyticsFile_;
    std::vector<Json> analytics_;
    std::string photosFolder_;
    Picker picker_;
    std::vector<std::string> calls_;
    int nextHandle_ = 1;
};
