#pragma once
// Offered when a limited item has no uses left: a rewarded ad would refill that item. Battle
// touches stay off while it is open.
#include <string>

#include "ui/popup_base.h"

class UIImage;

class PopupMoreItem : public PopupBase {
public:
    static inline Ref<PopupMoreItem> instance;
    // codeName: the item that ran out (the menu's gift item when empty).
    PopupMoreItem() { blocksBattleTouches = true; }
    static PopupMoreItem* Create(const std::string& codeName = "");

    static constexpr int RewardUses = 10;

    std::string codeName;  // the item the reward refills
    Ref<UIImage> Icon;     // its menu icon, where it has one

    void Init(const std::string& item);
    // The rewarded ad: its reward comes only when it was watched to the end.
    void OnClickWatchAds();
    // The reward: the item gains RewardUses uses and its tab's list is built again; closes.
    void OnRewardedAdReceivedRewardEvent();
    void OnClickExitMoreItem();
};
