/*
 * Ties a popup's active state to the manager's lists and turns close requests into hiding. Hide
 * and DestroyNow both deactivate the object, and that runs OnDisable, so a popup leaves the lists
 * whichever of the two is used. Subclasses hook in through OnCleanUp, which runs while the popup
 * is still shown.
 */
#include "ui/popup_base.h"

#include "ui/popup_manager.h"

void PopupBase::Awake() {
    if (PopupManager* m = PopupManager::Instance()) m->OnCreatePopup(this);
}

void PopupBase::OnEnable() {
    if (PopupManager* m = PopupManager::Instance()) m->OnShowPopup(this);
}

void PopupBase::OnDisable() {
    if (PopupManager* m = PopupManager::Instance()) m->OnHidePopup(this);
    // Fired after OnHidePopup, so listeners find this popup already gone from the shown list.
    onPopupClosed.Invoke();
}

void PopupBase::OnBackBtnClick() {
    if (!isModal && addToBackStack) OnCloseBtnClick();
}

void PopupBase::OnCloseBtnClick() {
    OnCleanUp();
    Hide();
}

void PopupBase::Hide() {
    if (hideIsDestroy) DestroyNow();
    else gameObject()->SetActive(false);
}

void PopupBase::DestroyNow() {
    gameObject()->SetActive(false);
    Destroy(gameObject());
}

void PopupBase::MakePopupToTop() { transform()->SetAsLastSibling(); }

void PopupBase::DestroyPopup(PopupBase* popup) {
    if (PopupManager* m = PopupManager::Instance()) m->RemovePopup(popup);
}

REFLECT(PopupBase, Component, FIELD(isModal), FIELD(addToBackStack), FIELD(hideIsDestroy), FIELD(blocksBattleTouches), FIELD(onPopupClosed),
        METHOD(OnCleanUp), METHOD(OnBackBtnClick), METHOD(OnCloseBtnClick), METHOD(Hide), METHOD(MakePopupToTop))
