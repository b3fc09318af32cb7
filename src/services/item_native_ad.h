#pragma once
// A native ad cell of the item lists: asks for an ad each time it is spawned, shows it, and reports
// its paid events to attribution until it is despawned. On this build the ads are simulated and
// the cell says so.
#include <string>

#include "platform/scene/object.h"
#include "platform/services/ad_network.h"
#include "pools/pool_object.h"

class Text;
class UIImage;

class ItemNativeAD : public Component, public IPoolObject {
public:
    Ref<UIImage> AdIconTexture;
    Ref<Text> Network;
    Ref<Text> Headline;
    bool IsStartAwake = false;
    std::string Pos;  // tab name, "_" and the list index

    void RequestNativeAd();
    void HandleNativeAdLoaded(int ad);
    void LoadingAd();
    void TrackingAds(const AdValue& value);
    int NativeAd() const { return nativeAd_; }
    // Paid events reported while this cell held its ads.
    int PaidReports() const { return paidReports_; }

    void OnSpawn() override { RequestNativeAd(); }
    void OnDespawn() override;
    void OnCreated() override {}

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Forget();
    int nativeAd_ = 0;
    int request_ = 0;  // which request an answer belongs to; a newer one makes older ones moot
    int paidReports_ = 0;
};
