/*
 * Plays the store, review form, ad network, mediation, analytics, attribution and gallery from one
 * object. A typical request notes its name in the call list, builds its result from the current
 * settings and passes it to Services::Answer, so a Configure made while it waits does not change
 * it. Ads keep more state: consent gates a load, a filled load leaves an entry in `ads_`, and
 * showing, payment and destruction find it by handle. Analytics and attribution lines meet in
 * Record, which keeps them in memory and appends them to a file if one is set.
 */
#include "platform/services/stand_in_services.h"

#include <fstream>
#include <filesystem>

#include "platform/base/log.h"
#include "platform/render/draw.h"
#include "platform/render/font.h"
#include "platform/render/render_system.h"
#include "platform/render/renderer.h"
#include "platform/render/text.h"

namespace {
// The version a stand-in store offers when an update is on.
constexpr int kOfferedVersion = 2;
}  // namespace

StandInServices& StandInServices::Get() {
    static StandInServices s;
    return s;
}

void StandInServices::Configure(const ServiceSettings& s) {
    // Setting the same values again, as a repeated Reset does, adds no log line.
    if (s == settings_) return;
    settings_ = s;
    Log::Infof("services: stand-ins answer {}", s.ToString());
}

Request<AppUpdateInfo> StandInServices::RequestUpdateInfo() {
    calls_.push_back("update.check");
    AppUpdateInfo info;
    info.ok = settings_.update != UpdateAnswer::Fail;
    if (!info.ok) info.error = "the store did not answer";
    info.updateAvailable = settings_.update == UpdateAnswer::Available;
    if (info.updateAvailable) info.availableVersion = kOfferedVersion;
    return Services::Answer(info, settings_.delay);
}

// Judges the caller's `info` before the settings: one from a failed check, or without an update,
// ends in NoUpdate whatever updateflow says.
Request<UpdateFlow> StandInServices::StartImmediateUpdate(const AppUpdateInfo& info, bool) {
    calls_.push_back("update.start");
    UpdateFlow end;
    if (!info.ok || !info.updateAvailable) {
        end = {UpdateError::NoUpdate, UpdateStatus::Failed, 0};
    } else {
        switch (settings_.updateFlow) {
            case FlowAnswer::Done: end = {UpdateError::None, UpdateStatus::Installed, 1}; break;
            case FlowAnswer::Cancel: end = {UpdateError::UserCanceled, UpdateStatus::Canceled, 0}; break;
            case FlowAnswer::Fail: end = {UpdateError::InstallFailed, UpdateStatus::Failed, 0}; break;
        }
    }
    return Services::Answer(end, settings_.delay);
}

Request<ReviewFlow> StandInServices::RequestReviewFlow() {
    calls_.push_back("review.request");
    ReviewFlow flow;
    flow.ok = settings_.review != ReviewAnswer::Fail;
    // Review flows and ads draw on the same counter, so a review handle does not equal an ad
    // handle. A failed request uses up no number.
    if (flow.ok) flow.handle = nextHandle_++;
    else flow.error = "the review form is not available";
    return Services::Answer(flow, settings_.delay);
}

Request<ReviewOutcome> StandInServices::LaunchReviewFlow(const ReviewFlow& flow) {
    calls_.push_back("review.launch");
    ReviewOutcome out;
    // Splits the two failures: with review=launchfail the request succeeds and only this step
    // fails, while with review=fail the flow itself arrives with ok false.
    out.ok = flow.ok && settings_.review == ReviewAnswer::Ok;
    if (!flow.ok) out.error = "no review flow to launch";
    else if (!out.ok) out.error = "the review form could not be shown";
    return Services::Answer(out, settings_.delay);
}

// ---- simulated test ads ----

Request<ConsentInfo> StandInServices::UpdateConsentInfo() {
    calls_.push_back("consent.update");
    ConsentInfo info;
    info.ok = settings_.consent != ConsentAnswer::Error;
    if (!info.ok) info.error = "the consent service did not answer";
    // Once consent is given the form is no longer asked for. With consent=denied the check
    // succeeds without a form, yet CanRequestAds still says no.
    info.formRequired = settings_.consent == ConsentAnswer::Required && !consentGiven_;
    // With no form to show, consent counts as given. This takes effect at once, before the answer
    // is delivered.
    if (settings_.consent == ConsentAnswer::None) consentGiven_ = true;
    return Services::Answer(info, settings_.delay);
}

void StandInServices::SetConsent(bool allowed) {
    calls_.push_back(allowed ? "consent.allow" : "consent.deny");
    consentGiven_ = allowed;
}

// The denied setting outweighs a consent given earlier through SetConsent.
bool StandInServices::CanRequestAds() const { return consentGiven_ && settings_.consent != ConsentAnswer::Denied; }

void StandInServices::Initialize() { calls_.push_back("ads.initialize"); }

// Decides the outcome at the call and delivers it later. Missing consent is tested first, so it is
// the error reported even under ads=nofill.
Request<AdLoad> StandInServices::LoadAd(const std::string& call, FullScreenKind kind) {
    calls_.push_back(call);
    AdLoad load;
    if (!CanRequestAds()) load.error = "ads are not allowed without consent";
    else if (settings_.ads == AdFill::NoFill) load.error = "no fill";
    else if (settings_.ads == AdFill::Error) load.error = "network error";
    else {
        load.ok = true;
        load.handle = nextHandle_++;
        // The ad is held from this moment, before the caller learns its handle from the answer.
        // The call name is what marks it as native.
        ads_[load.handle] = HeldAd{kind, call == "native.load", false, nullptr};
    }
    return Services::Answer(load, settings_.delay);
}

Request<AdLoad> StandInServices::LoadInterstitial(const std::string&, const std::string&) {
    return LoadAd("interstitial.load", FullScreenKind::Interstitial);
}
Request<AdLoad> StandInServices::LoadRewarded(const std::string&) { return LoadAd("rewarded.load", FullScreenKind::Rewarded); }
// Interstitial only fills the argument here; the native mark makes CanShow refuse the ad as a
// full-screen one.
Request<AdLoad> StandInServices::LoadNative(const std::string&) { return LoadAd("native.load", FullScreenKind::Interstitial); }

NativeAdContent StandInServices::NativeContent(int handle) const {
    if (!ads_.count(handle)) return {};
    return {"Simulated ad #" + std::to_string(handle), "Test network"};
}

// An ad can be shown once: it stays held after Show, but its `shown` mark makes further tries
// fail.
bool StandInServices::CanShow(int handle) const {
    auto it = ads_.find(handle);
    return it != ads_.end() && !it->second.native && !it->second.shown;
}

bool StandInServices::Show(int handle, std::function<void(bool)> closed) {
    // When this returns false, `closed` is dropped without being called.
    if (!CanShow(handle)) return false;
    HeldAd& ad = ads_[handle];
    // Marked before the presenter runs, so a presenter that calls Show again with this handle gets
    // false.
    ad.shown = true;
    calls_.push_back(ad.kind == FullScreenKind::Rewarded ? "rewarded.show" : "interstitial.show");
    // The presenter takes over `closed` and reports whether the reward was earned. Without one,
    // the ad counts as watched to the end after the delay.
    if (presenter_) presenter_(ad.kind, std::move(closed));
    else Services::Later(settings_.delay, [closed = std::move(closed)] { if (closed) closed(true); });
    return true;
}

void StandInServices::WatchPaid(int handle, std::function<void(const AdValue&)> paid) {
    auto it = ads_.find(handle);
    if (it == ads_.end()) return;
    it->second.paid = std::move(paid);
    // The simulated impression pays once, a moment later, if the ad is still held then.
    Services::Later(settings_.delay, [this, handle] {
        // Looks the ad up again by handle, because DestroyAd or ClearAds may have removed it
        // during the delay; an iterator kept from the call could dangle.
        auto held = ads_.find(handle);
        if (held != ads_.end() && held->second.paid) held->second.paid(AdValue{kNativePaidMicros, "USD"});
    });
}

// An unknown handle is ignored. Erasing the ad also cancels a payment still waiting in WatchPaid.
void StandInServices::DestroyAd(int handle) { ads_.erase(handle); }

void StandInServices::LoadBanner(const std::string&, const std::string&) {
    calls_.push_back("banner.load");
    // A load that is refused or not filled also takes down a banner already on screen.
    SetBanner(CanRequestAds() && settings_.ads == AdFill::Fill);
}

void StandInServices::DestroyBanner() { SetBanner(false); }

// Keeps `banner_`, which BannerShown reports, in step with the overlay. An overlay id of 0 means
// that none is registered.
void StandInServices::SetBanner(bool shown) {
    banner_ = shown;
    if (!shown) {
        if (bannerOverlay_) RenderSystem::Get().RemoveOverlay(bannerOverlay_);
        bannerOverlay_ = 0;
        return;
    }
    // A second load keeps the present overlay; adding another would lose the first id, and that
    // overlay could no longer be removed.
    if (bannerOverlay_) return;
    // The network's standard banner, 320 x 50 on a 720-pixel-high screen, drawn over everything.
    bannerOverlay_ = RenderSystem::Get().AddOverlay(1000, [] {
        Renderer& r = Renderer::Get();
        // Scales with the height: at 1440 pixels k is 2, so the box is 640 x 100 and the text size
        // 36. Its x is the screen width less w, which puts it against the right edge.
        float k = float(r.height()) / 720.0f, w = 320 * k, h = 50 * k;
        Rect box{float(r.width()) - w, 0, w, h};
        Draw::FillRect(box, Color{0.2f, 0.2f, 0.22f, 0.92f});
        auto font = Font::Default();
        // Without a font the plain box is still drawn.
        if (!font) return;
        auto label = TextCache::Get(*font, int(18 * k), "SIMULATED AD - banner", Color::white());
        if (label) Draw::Text(*label, {box.x + (w - float(label->width)) / 2, (h - float(label->height)) / 2});
    });
}

Request<std::string> StandInServices::Initialize(const std::string&, const std::string&) {
    calls_.push_back("mediation.initialize");
    return Services::Answer(std::string("simulated mediation, test ads only"), settings_.delay);
}

void StandInServices::ClearAds() {
    ads_.clear();
    consentGiven_ = false;
    // Goes through SetBanner rather than clearing the flag, so that the overlay is removed as
    // well.
    SetBanner(false);
    collecting_ = false;
    presenter_ = nullptr;
    analytics_.clear();
}

// ---- analytics and attribution ----

Request<DependencyStatus> StandInServices::CheckDependencies() {
    calls_.push_back("analytics.check");
    DependencyStatus d;
    d.available = settings_.analytics == AnalyticsAnswer::Ok;
    d.status = d.available ? "Available" : "UnavailableOther";
    return Services::Answer(d, settings_.delay);
}

// Keeps neither callback, so neither is called.
void StandInServices::SubscribePush(std::function<void(const std::string&)>, std::function<void(bool)>) {
    // The desktop build gets no push notifications.
    calls_.push_back("push.subscribe");
}

void StandInServices::Record(Json line) {
    analytics_.push_back(line);
    if (analyticsFile_.empty()) return;
    // Opened and closed for each line, so earlier lines reach the file even if the program stops
    // later. Binary mode keeps the line end a single '\n'. If the append fails, the line is still
    // in the memory list.
    std::ofstream out(analyticsFile_, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    if (!out) Log::Warning("analytics: could not append to " + analyticsFile_);
}

// Events that come while collection is off are dropped, not queued for later. Start and AdRevenue
// do not look at this switch.
void StandInServices::LogEvent(const std::string& name, const EventParams& params) {
    // Collection stays off until the dependency check allows it: nothing is sent before.
    if (!collecting_) return;
    Json p = Json::object();
    for (auto& [k, v] : params) p[k] = v;
    Record(Json{{"kind", "event"}, {"name", name}, {"params", p}});
}

void StandInServices::SetUserProperty(const std::string& name, const std::string& value) {
    if (!collecting_) return;
    Record(Json{{"kind", "user_property"}, {"name", name}, {"value", value}});
}

void StandInServices::Start(const std::string& service, const std::string&, const std::string& detail) {
    // The key is the service's secret: it is never written down.
    calls_.push_back("attribution.start." + service);
    Record(Json{{"kind", "attribution_start"}, {"service", service}, {"detail", detail}});
}

void StandInServices::AdRevenue(const std::string& service, const std::string& source, double revenue,
                                const std::string& currency, const EventParams& extra) {
    Json line{{"kind", "ad_revenue"}, {"service", service}, {"source", source}, {"revenue", revenue},
              {"currency", currency}};
    // Extras go beside the fixed fields, not into a "params" object as in LogEvent, so an extra
    // named "source" would replace the one above.
    for (auto& [k, v] : extra) line[k] = v;
    Record(line);
}

Request<GalleryPermission> StandInServices::RequestPermission() {
    calls_.push_back("gallery.permission");
    return Services::Answer(settings_.permission, settings_.delay);
}

// Takes the first case that applies: a set cancel, a set file, or the installed picker. An empty
// GalleryPick stands for a cancelled pick.
Request<GalleryPick> StandInServices::PickImage(const std::string&, const std::string&) {
    calls_.push_back("gallery.pick");
    if (settings_.gallery == "cancel") return Services::Answer(GalleryPick{}, settings_.delay);
    if (!settings_.gallery.empty()) {
        // A bare name is looked up in the photos folder first.
        std::filesystem::path file(settings_.gallery);
        // With an error code the lookup reports an unreadable path as "not a file" instead of
        // throwing. A name not found in the folder is passed on as it was given.
        std::error_code ec;
        if (file.is_relative() && !photosFolder_.empty() &&
            std::filesystem::is_regular_file(std::filesystem::path(photosFolder_) / file, ec))
            file = std::filesystem::path(photosFolder_) / file;
        return Services::Answer(GalleryPick{file.string()}, settings_.delay);
    }
    if (!picker_) {
        Log::Info("gallery: no picker to show; the pick is cancelled");
        return Services::Answer(GalleryPick{}, settings_.delay);
    }
    // Built by hand because the player, not the delay, decides when the answer comes. The request
    // lives on in the picker's callback.
    auto r = std::make_shared<ServiceRequest<GalleryPick>>();
    picker_(GalleryFiles::ImageFiles(photosFolder_), [r](std::string path) {
        // A picker may answer while it is still being opened; Later moves the delivery to a
        // following frame, as ServiceRequest promises.
        Services::Later(0, [r, path] {
            // Only the first answer counts if the picker calls back twice.
            if (r->isDone) return;
            r->result = GalleryPick{path};
            r->isDone = true;
            if (r->completed) r->completed(r->result);
        });
    });
    return r;
}

bool StandInServices::LoadImageAtPath(const std::string& path, Image& out, std::string* error) {
    return GalleryFiles::LoadLocalImage(path, out, error);
}
