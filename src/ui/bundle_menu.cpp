/*
 * Fills one timed-package cell from two sources, the player's saved progress and the configured
 * needs, both looked up by CodeName. Init stores that key first because the steps after it search
 * with it, then sets the buttons, the ad counter and the reward rows. From then on Update rewrites
 * the clock, while the two button handlers only pass the key on and leave the cell as it is.
 */
#include "ui/bundle_menu.h"

#include <cmath>
#include <fmt/format.h>

#include "core/config_manager.h"
#include "core/game_manager.h"
#include "platform/widgets/button.h"
#include "platform/widgets/image.h"
#include "platform/widgets/text.h"
#include "pools/game_object_extension.h"
#include "ui/gui_extensions.h"
#include "ui/rewarded_ad.h"

// Seconds are floored and not padded, so 125.9 reads 2m5s; an infinite or NaN time reads 0m0s.
std::string BundleMenu::ClockText(float remainingSeconds) {
    // A package past its time reads 0m0s rather than counting into negative numbers.
    const int whole = std::isfinite(remainingSeconds) ? int(std::max(0.0f, std::floor(remainingSeconds))) : 0;
    return fmt::format("Claim in: {}m{}s", whole / 60, whole % 60);
}

void BundleMenu::Init(const std::string& codename, BundlState bundleState) {
    CodeName = codename;
    SetStateButton(bundleState);
    AdsUpdate();
    ShowRewards();
}

void BundleMenu::ShowRewards() {
    if (!RewardList || !RewardRow) return;
    // The old rows go first, so a second Init does not list the rewards twice, and a package
    // without configuration ends with an empty list.
    GUIExtensions::DestroyChildren(RewardList.Get());
    const auto& configs = ConfigManager::Instance().TimePackages();
    auto config = configs.find(CodeName);
    if (config == configs.end()) return;
    for (const DataItem& reward : config->second.ListRewards) {
        SceneObject* row = GameObjectExtension::Spawn(RewardRow.Get(), {}, RewardList.Get());
        // The row's own picture is its frame; the icon is the one below it.
        if (Transform* iconAt = row->transform()->Find("Icon"))
            iconAt->gameObject()->SetActive(GUIExtensions::ShowItemIcon(iconAt->gameObject()->GetComponent<UIImage>(), reward.CodeName));
        if (auto* name = row->GetComponentInChildren<Text>()) name->text = reward.CodeName;
    }
}

// Running shows the ad button alone. Any other state shows the claim button, which takes presses
// only in Complete.
void BundleMenu::SetStateButton(BundlState bundleState) {
    if (GetRewardButton) {
        GetRewardButton->gameObject()->SetActive(bundleState != BundlState::Running);
        GetRewardButton->interactable = bundleState == BundlState::Complete;
    }
    if (AdsRewardButton) AdsRewardButton->gameObject()->SetActive(bundleState == BundlState::Running);
}

void BundleMenu::AdsUpdate() {
    if (!Ads || !GameManager::Instance.Get()) return;
    const auto& packages = GameManager::Instance->GamerData().TimePackages();
    const auto& configs = ConfigManager::Instance().TimePackages();
    auto saved = packages.find(CodeName);
    auto config = configs.find(CodeName);
    // A package without a save entry counts as 0, so with 5 ads needed it reads 0/5.
    const float current = saved == packages.end() ? 0 : saved->second.CurrentReward;
    const float needed = config == configs.end() ? 0 : config->second.AdsReward;
    Ads->text = fmt::format("{}/{}", current, needed);
}

void BundleMenu::TakeRewardAds() {
    // The callback holds a copy of the key and no pointer to the cell, so it credits the right
    // package even if the cell is gone or shows another one by then.
    std::string codeName = CodeName;
    RewardedAd::Show("Bundle_" + codeName, [codeName] {
        if (GameManager::Instance) GameManager::Instance->UpdateTimePackageRewardAds(codeName);
    });
}

void BundleMenu::ClaimReward() {
    if (GameManager::Instance.Get()) GameManager::Instance->ClaimPackage(CodeName);
}

void BundleMenu::Update() {
    if (!Clock || !GameManager::Instance.Get()) return;
    const auto& packages = GameManager::Instance->GamerData().TimePackages();
    auto saved = packages.find(CodeName);
    if (saved == packages.end()) return;
    const auto& configs = ConfigManager::Instance().TimePackages();
    auto config = configs.find(CodeName);
    const float end = config == configs.end() ? 0 : config->second.EndSecond;
    // Only the seconds past the last full minute of play are added to the saved time: with an end
    // of 300, 120 saved and 150 played, 30 is added and the clock reads 2m30s.
    const float played = std::fmod(GameManager::Instance->TotalTimePlay, 60.0f);
    Clock->text = ClockText(end - (saved->second.CurrentTime + played));
}

REFLECT(BundleMenu, Component, FIELD(CodeName), FIELD(GetRewardButton), FIELD(AdsRewardButton), FIELD(Clock), FIELD(Ads),
        FIELD(RewardList), FIELD(RewardRow),
        METHOD(TakeRewardAds), METHOD(ClaimReward))
