#pragma once
// The rewarded-ad buttons of the reward popups. The game has no rewarded ad to show yet, so a
// button says so plainly and hands out nothing.
namespace RewardedAd {
inline constexpr const char* NoAdMessage = "No ad available right now";
void SayNoneAvailable();
}  // namespace RewardedAd
