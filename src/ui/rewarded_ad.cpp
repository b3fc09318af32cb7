/*
 * Passes a rewarded-ad request to AdsManager and shows the no-ad message when there is no manager
 * or it returns false.
 */
#include "ui/rewarded_ad.h"

#include "services/ads_manager.h"
#include "ui/popup_message.h"

namespace RewardedAd {
void SayNoneAvailable() { PopupMessage::Create(NoAdMessage, Color{0.88f, 0.28f, 0.25f, 1}); }

void Show(const std::string& placement, std::function<void()> reward) {
    AdsManager* ads = AdsManager::Instance.Get();
    if (!ads || !ads->ShowRewardedAd(placement, std::move(reward))) SayNoneAvailable();
}
}  // namespace RewardedAd
