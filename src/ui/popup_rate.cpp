/*
 * Collects a star rating and reports it to tracking. SetStarRate keeps the choice in rate, which
 * OnClickRate sends before closing.
 */
#include "ui/popup_rate.h"

#include "ui/popup_create.h"
#include "services/tracking_manager.h"

PopupRate* PopupRate::Create() {
    PopupRate* p = CreatePopup(instance, "PopupRate");
    if (p) p->Init();
    return p;
}

void PopupRate::SetStarRate(int value) {
    rate = value;
    // A value of 3 fills indices 0 to 2 and hides the filled stars after them.
    for (size_t i = 0; i < starLists.size(); i++)
        if (starLists[i]) starLists[i]->SetActive(int(i) < value);
}

void PopupRate::OnClickRate() {
    TrackingManager::TrackingButtonClick("Rate");
    TrackingManager::TrackingRateUs(rate);
    OnCloseBtnClick();
}

void PopupRate::OnClickNotNow() {
    TrackingManager::TrackingButtonClick("RateNotNow");
    OnCloseBtnClick();
}

REFLECT(PopupRate, PopupBase, FIELD(starLists), METHOD(SetStarRate), METHOD(OnClickRate), METHOD(OnClickNotNow))
