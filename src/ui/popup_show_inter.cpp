/*
 * Counts down in FixedUpdate, closes the popup and then asks AdsManager for the interstitial.
 */
#include "ui/popup_show_inter.h"

#include <fmt/format.h>

#include "platform/time/time.h"
#include "platform/widgets/text.h"
#include "services/ads_manager.h"
#include "ui/popup_create.h"

PopupShowInter* PopupShowInter::Create() {
    PopupShowInter* p = CreatePopup(instance, "PopupShowInter");
    if (p) p->Init();
    return p;
}

void PopupShowInter::Init() {
    timer_ = CountdownSeconds;
    counting_ = true;
    if (TMP_Text) TMP_Text->text = fmt::format("relax time in:{0}", int(timer_));
}

void PopupShowInter::FixedUpdate() {
    if (!counting_) return;
    timer_ -= Time::fixedDeltaTime;
    // The cast drops the fraction, so 3.98 s left already reads 3.
    if (TMP_Text) TMP_Text->text = fmt::format("relax time in:{0}", int(timer_));
    if (timer_ > 0) return;
    // Cleared before closing, so a further FixedUpdate cannot ask for the ad again.
    counting_ = false;
    OnCloseBtnClick();
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitialAd(Placement);
}

REFLECT(PopupShowInter, PopupBase, FIELD(TMP_Text))
