#pragma once
// The lock over a unit or item that a rewarded ad opens.
#include <string>

#include "platform/scene/object.h"

class UnlockAdsItem : public Component {
public:
    std::string Codename;
    bool isLock = false;

    void Init(const std::string& codename, bool act);
    // The reward: the code name joins the unlocked list (until the app starts again), the game is
    // saved and the lock goes.
    void OnRewardedAdReceivedRewardEvent();
    void OnDisableUnlock();
    void OnMouseDowned() {}
};
