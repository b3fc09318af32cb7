/*
 * Links a lock object to a rewarded ad: Init registers it with the ads hook under a code name, and
 * the reward callback records that name, saves the game and switches the lock's object off.
 */
#include "services/unlock_ads_item.h"

#include "core/game_manager.h"
#include "services/ads_hooks.h"

void UnlockAdsItem::Init(const std::string& codename, bool act) {
    if (act) {
        Codename = codename;
        CallHook(AdsHooks::Get().addUnlockAdsItem, codename, this);
    }
    isLock = act;
}

void UnlockAdsItem::OnRewardedAdReceivedRewardEvent() {
    if (GameManager* game = GameManager::Instance.Get()) {
        game->GamerData().UnlockItem.push_back(Codename);
        game->SaveGame();
    }
    OnDisableUnlock();
}

void UnlockAdsItem::OnDisableUnlock() { gameObject()->SetActive(false); }

REFLECT(UnlockAdsItem, Component, FIELD(Codename), FIELD(isLock), METHOD(OnRewardedAdReceivedRewardEvent),
        METHOD(OnDisableUnlock), METHOD(OnMouseDowned))
