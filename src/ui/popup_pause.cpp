/*
 * Shows the pause popup and ties game time to it: Init pauses the game and the close override
 * resumes it. The fade and the slides are set to unscaled time, because they have to play while
 * game time is stopped.
 */
#include "ui/popup_pause.h"

#include "platform/widgets/graphic.h"
#include "platform/widgets/widget_tweens.h"
#include "ui/gui_manager.h"
#include "ui/popup_create.h"
#include "ui/popup_setting.h"

namespace {
// Moves r over Duration until its pivot sits where the pivot of `to` (a sibling) is.
void SlideTo(RectTransform* r, const RectTransform* to, float duration) {
    if (!r || !to) return;
    // The gap between the two pivots is measured in the shared parent and added to the anchored
    // position: pivots at 100 and 40 move it by -60.
    Vector2 end = r->anchoredPosition + (to->PositionInParent() - r->PositionInParent());
    Tweens::AnchorMove(r, end, duration).SetUnscaled();
}
}  // namespace

PopupPause* PopupPause::Create() {
    PopupPause* p = CreatePopup(instance, "PopupPause");
    if (p) p->Init();
    return p;
}

void PopupPause::Init() {
    if (Deep) Tweens::Fade(Deep.Get(), 0.65f, Duration).SetUnscaled();
    SlideTo(Header.Get(), HeaderPivot.Get(), Duration);
    SlideTo(Bg.Get(), BgPivot.Get(), Duration);
    if (GUIManager* gui = GUIManager::Instance()) gui->PauseGame();
}

void PopupPause::OnBackToMenu() {
    if (GUIManager* gui = GUIManager::Instance()) gui->GoToLoading();
    // This reaches the override below, so leaving for the menu resumes the game as well.
    OnCloseBtnClick();
}

void PopupPause::OpenSetting() { PopupSetting::Create(0); }

void PopupPause::OnCloseBtnClick() {
    if (GUIManager* gui = GUIManager::Instance()) gui->ResumeGame();
    PopupBase::OnCloseBtnClick();
}

REFLECT(PopupPause, PopupBase, FIELD(Deep), FIELD(Header), FIELD(HeaderPivot), FIELD(Bg), FIELD(BgPivot),
        FIELD(Duration), METHOD(OnBackToMenu), METHOD(OpenSetting))
