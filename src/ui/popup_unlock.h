#pragma once
// The unlock offer for an item under a timed lock ("PopupUnlockAds"): a rewarded ad would lift
// the lock.
#include <string>

#include "platform/time/routine.h"
#include "ui/popup_base.h"

class UIImage;

class PopupUnlock : public PopupBase {
public:
    static inline Ref<PopupUnlock> instance;
    static constexpr const char* TemplateName = "PopupUnlockAds";
    static PopupUnlock* Create(const std::string& codeName);

    std::string codeName;  // the locked item
    Ref<UIImage> Icon;     // its menu icon

    void Init(const std::string& item);
    // No rewarded ad is available yet: says so and gives nothing.
    void ClickUnlock();
    // The reward: the item leaves the menu's timed-lock list; closes.
    void OnRewardedAdReceivedRewardEvent();
};
