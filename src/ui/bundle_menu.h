#pragma once
// One timed-package cell: the claim clock, the ad counter and the buttons that follow the
// package's state.
#include <string>

#include "core/game_enums.h"
#include "platform/assets/template.h"
#include "platform/scene/object.h"

class Button;
class Text;

class BundleMenu : public Component {
public:
    std::string CodeName;
    Ref<Button> GetRewardButton;
    Ref<Button> AdsRewardButton;
    Ref<Text> Clock;
    Ref<Text> Ads;
    // What the package gives: one row (icon and name) per reward under RewardList.
    Ref<Transform> RewardList;
    TemplateRef RewardRow;

    // "Claim in: 1m30s" for 90 s.
    static std::string ClockText(float remainingSeconds);

    void Init(const std::string& codename, BundlState bundleState);
    // The package's configured rewards as rows of the list.
    void ShowRewards();
    void SetStateButton(BundlState bundleState);
    // "2/5": ads counted of ads needed.
    void AdsUpdate();
    // The rewarded ad: watched to the end, it counts one ad towards the package.
    void TakeRewardAds();
    // Hands out a completed package's items.
    void ClaimReward();

protected:
    void Update() override;
};
