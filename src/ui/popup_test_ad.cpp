/*
 * Simulates a full-screen ad and reports through a callback whether a reward was earned. Create
 * sets the kind, the callback and the time left; Update counts down and Show redraws the caption
 * and the close button from that state.
 */
#include "ui/popup_test_ad.h"

#include <cmath>

#include "platform/time/time.h"
#include "platform/widgets/text.h"
#include "ui/popup_create.h"

PopupTestAd* PopupTestAd::Create(FullScreenKind kind, std::function<void(bool)> closed) {
    PopupTestAd* p = CreatePopup(instance, "PopupTestAd", [](PopupTestAd* old) { old->OnClickClose(); });
    if (!p) {
        // With no popup there will be no close click, so the caller gets its answer here: not
        // earned.
        if (closed) closed(false);
        return nullptr;
    }
    p->kind_ = kind;
    p->closed_ = std::move(closed);
    p->left_ = kind == FullScreenKind::Rewarded ? RewardedSeconds : InterstitialCloseDelay;
    p->Show();
    return p;
}

void PopupTestAd::Update() {
    if (left_ <= 0) return;
    // Real time: the game is usually paused behind a full-screen ad.
    left_ = std::max(0.0f, left_ - Time::unscaledDeltaTime);
    Show();
}

void PopupTestAd::Show() {
    std::string line;
    // Seconds are rounded up, so 4.2 s left reads 5 and 0 is not shown while time remains.
    if (kind_ == FullScreenKind::Rewarded)
        line = left_ > 0 ? "Reward in " + std::to_string(int(std::ceil(left_))) + " s" : "Reward earned";
    else if (left_ > 0)
        line = "Close in " + std::to_string(int(std::ceil(left_))) + " s";
    if (Caption) Caption->text = "Test ad\nsimulated, nothing is sent anywhere\n" + line;
    // A rewarded ad can be left at any time (for nothing); an interstitial only after its delay.
    if (CloseButton) CloseButton->SetActive(kind_ == FullScreenKind::Rewarded || left_ <= 0);
}

void PopupTestAd::OnClickClose() {
    if (kind_ == FullScreenKind::Interstitial && left_ > 0) return;
    // The result and the callback are taken out before the close, so the call afterwards needs
    // nothing from the popup. The emptied closed_ keeps a second click from reporting again.
    bool earned = Earned();
    auto closed = std::move(closed_);
    closed_ = nullptr;
    OnCloseBtnClick();
    if (closed) closed(earned);
}

REFLECT(PopupTestAd, PopupBase, FIELD(Caption), FIELD(CloseButton), METHOD(OnClickClose))
