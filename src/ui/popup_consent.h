#pragma once
// The ad consent form of this build: it says that only simulated test ads are shown and that
// nothing is sent anywhere, and asks to allow or deny them. Deny: no ad is ever requested.
#include <functional>

#include "ui/popup_base.h"

class PopupConsent : public PopupBase {
public:
    static inline Ref<PopupConsent> instance;
    static PopupConsent* Create(std::function<void(bool allowed)> answered);
    // Opens it once the loading screen is gone (asked during start-up, it would sit under it).
    static void Ask(std::function<void(bool allowed)> answered);

    PopupConsent() {
        isModal = true;
        blocksBattleTouches = true;
    }
    void OnClickAllow() { Answer(true); }
    void OnClickDeny() { Answer(false); }

private:
    void Answer(bool allowed);
    std::function<void(bool)> answered_;
};
