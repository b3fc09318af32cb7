/*
 * Shows the age notice, fills its bar in a routine that Create starts, and leads on to the next
 * popups. Confirming shrinks the button, and only when that tween completes does the popup close,
 * which opens the menu; the daily popup is created after it.
 */
#include "ui/popup_age.h"

#include "platform/time/time.h"
#include "platform/time/tween.h"
#include "platform/widgets/image.h"
#include "platform/widgets/selectable.h"
#include "platform/runtime/application.h"
#include "ui/popup_create.h"
#include "ui/popup_daily.h"
#include "ui/popup_menu.h"
#include "services/tracking_manager.h"

PopupAge* PopupAge::Create() {
    PopupAge* p = CreatePopup(instance, "PopupAge");
    if (p) Routines::Start(p, p->FillText());
    return p;
}

Routine PopupAge::FillText() {
    co_await Wait(FillDelay);
    time = 0;
    // With a timeLoad of zero or less the loop never runs, so there is no division by zero.
    while (time < timeLoad) {
        time += Time::deltaTime;
        // Capped because the last step can overshoot: 1.01 s of a 1 s load still fills to 1.
        if (textImage) textImage->fillAmount = std::min(time / timeLoad, 1.0f);
        co_await Wait(FillStep);
    }
}

void PopupAge::OnClickClaim() {
    // One confirmation: a second tap while the button shrinks would open the menu twice.
    if (claimed_ || !ButtonComfirm) return;
    claimed_ = true;
    TrackingManager::TrankingAge();
    if (auto* control = ButtonComfirm->GetComponent<Selectable>()) control->interactable = false;
    Tweens::Scale(ButtonComfirm->transform(), {0, 0, 0}, ConfirmShrink).SetEase(Ease::InBack).OnComplete([this] {
        OnCloseBtnClick();
        PopupDaily::Create();
    });
}

void PopupAge::OnCloseBtnClick() {
    PopupBase::OnCloseBtnClick();
    PopupMenu::Create();
}

void PopupAge::OnClickExitGame() { Application::Quit(); }

REFLECT(PopupAge, PopupBase, FIELD(textImage), FIELD(ButtonComfirm), FIELD(timeLoad), METHOD(OnClickClaim),
        METHOD(OnClickExitGame))
