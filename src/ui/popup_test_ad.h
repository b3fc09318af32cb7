#pragma once
// The full-screen simulated ad of this build, "Test ad". An interstitial can be closed after a
// short delay; a rewarded one counts down and earns its reward only when watched to the end
// (closing it earlier gives nothing).
#include <functional>

#include "platform/services/ad_network.h"
#include "ui/popup_base.h"

class Text;

class PopupTestAd : public PopupBase {
public:
    static inline Ref<PopupTestAd> instance;
    static PopupTestAd* Create(FullScreenKind kind, std::function<void(bool earned)> closed);

    static constexpr float InterstitialCloseDelay = 2;
    static constexpr float RewardedSeconds = 5;

    PopupTestAd() {
        isModal = true;
        blocksBattleTouches = true;
    }
    Ref<Text> Caption;
    Ref<SceneObject> CloseButton;

    void OnClickClose();
    bool Earned() const { return kind_ == FullScreenKind::Rewarded && left_ <= 0; }
    float SecondsLeft() const { return left_; }

protected:
    void Update() override;

private:
    void Show();
    FullScreenKind kind_ = FullScreenKind::Interstitial;
    std::function<void(bool)> closed_;
    float left_ = 0;
};
