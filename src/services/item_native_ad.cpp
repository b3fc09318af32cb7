/*
 * Keeps one native ad in a list cell. A request leads to a handle, the handle to the cell's texts
 * and a watch on paid events, which go on to AdjustManager. Requests are numbered because a cell
 * can be despawned and reused before its answer arrives. The cell owns its handle and gives it
 * back through Forget.
 */
#include "services/item_native_ad.h"

#include "platform/base/log.h"
#include "platform/services/services.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "services/attribution.h"
#include "services/service_keys.h"

void ItemNativeAD::Start() {
    if (IsStartAwake) RequestNativeAd();
}

void ItemNativeAD::RequestNativeAd() {
    // Returns before taking a new number, so an earlier request still under way stays valid.
    if (Services::Network().reachability() == Reachability::NotReachable) return;
    int asked = ++request_;
    Ref<ItemNativeAD> self(this);
    auto load = Services::Ads().LoadNative(ServiceKeys::Get().adUnitNativeId);
    load->completed = [self, asked](const AdLoad& ad) {
        // If request 1 is pending, a despawn moves the number to 2 and a respawn asks as 3, so
        // answer 1 no longer matches. Its ad must be destroyed here, as nobody else holds the
        // handle.
        if (!self || self->request_ != asked) {
            if (ad.ok) Services::Ads().DestroyAd(ad.handle);
            return;
        }
        if (!ad.ok) {
            Log::Warning("Native ad failed to load: " + ad.error);
            return;
        }
        self->HandleNativeAdLoaded(ad.handle);
    };
}

void ItemNativeAD::HandleNativeAdLoaded(int ad) {
    // Releases the previous ad before its handle is overwritten and lost.
    Forget();
    nativeAd_ = ad;
    Ref<ItemNativeAD> self(this);
    Services::Ads().WatchPaid(ad, [self](const AdValue& v) {
        if (self) self->TrackingAds(v);
    });
    LoadingAd();
}

void ItemNativeAD::LoadingAd() {
    if (!nativeAd_) return;
    NativeAdContent c = Services::Ads().NativeContent(nativeAd_);
    if (Headline) Headline->text = "SIMULATED AD\n" + c.headline;
    if (Network) Network->text = c.network;
}

void ItemNativeAD::TrackingAds(const AdValue& value) {
    paidReports_++;
    AdjustManager::HandleAdsmodAdPaidEvent(value);
}

void ItemNativeAD::Forget() {
    if (nativeAd_) Services::Ads().DestroyAd(nativeAd_);
    nativeAd_ = 0;
}

void ItemNativeAD::OnDespawn() {
    // Makes any pending answer stale, so it cannot fill a cell lying in the pool.
    request_++;
    Forget();
    if (Headline) Headline->text = "SIMULATED AD\nloading";
    if (Network) Network->text.clear();
}

void ItemNativeAD::OnDestroy() { Forget(); }

REFLECT(ItemNativeAD, Component, FIELD(AdIconTexture), FIELD(Network), FIELD(Headline), FIELD(IsStartAwake), FIELD(Pos))
