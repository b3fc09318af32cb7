#pragma once
// The rewarded-ad buttons of the menu, the reward popups and the locked items. The reward comes
// only when the ad was watched to the end; with no ad to show the button says so plainly and hands
// out nothing.
#include <functional>
#include <string>

namespace RewardedAd {
inline constexpr const char* NoAdMessage = "No ad available right now";
void SayNoneAvailable();
// Shows the rewarded ad for `placement`; `reward` runs once it was watched to the end.
void Show(const std::string& placement, std::function<void()> reward);
}  // namespace RewardedAd
