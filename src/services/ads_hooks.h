#pragma once
// What the ads ask of the layers built on top of them: the interface manager and the battle
// registry fill these in when they start; unset ones do nothing (no popup, no consent asked, no ad
// on screen, no lock registered).
#include <functional>
#include <string>

#include "platform/services/ad_network.h"
#include "util/hook_table.h"

class UnlockAdsItem;

struct AdsHooks : HookTable<AdsHooks> {
    // Opens the "relax time" countdown popup.
    std::function<void()> openShowInter;
    // Asks the player for ad consent; `answered(allowed)` follows the player's choice.
    std::function<void(std::function<void(bool allowed)> answered)> askConsent;
    // Puts a simulated full-screen ad on screen; `closed(earned)` when the player leaves it.
    std::function<void(FullScreenKind, std::function<void(bool earned)> closed)> presentTestAd;
    // Registers a rewarded-ad lock with the battle registry.
    std::function<void(const std::string& codename, UnlockAdsItem* lock)> addUnlockAdsItem;
};
