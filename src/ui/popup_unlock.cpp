/*
 * Offers a rewarded ad that lifts the lock on one item. The reward takes the item off the menu's
 * LockAds, rebuilds its tab and closes the popup.
 */
#include "ui/popup_unlock.h"

#include <algorithm>

#include "platform/widgets/image.h"
#include "ui/gui_extensions.h"
#include "ui/item_uses.h"
#include "ui/popup_create.h"
#include "ui/rewarded_ad.h"
#include "ui/screen_main.h"

PopupUnlock* PopupUnlock::Create(const std::string& codeName) {
    PopupUnlock* p = CreatePopup(instance, TemplateName);
    if (p) p->Init(codeName);
    return p;
}

void PopupUnlock::Init(const std::string& item) {
    codeName = item;
    // The icon's object is visible only when ShowItemIcon reports success.
    if (Icon) Icon->gameObject()->SetActive(GUIExtensions::ShowItemIcon(Icon.Get(), codeName));
}

void PopupUnlock::ClickUnlock() {
    Ref<PopupUnlock> self(this);
    RewardedAd::Show("UnlockItem", [self] {
        if (self) self->OnRewardedAdReceivedRewardEvent();
    });
}

void PopupUnlock::OnRewardedAdReceivedRewardEvent() {
    if (ScreenMain* menu = ScreenMain::Instance.Get()) {
        // The name must go before the list is rebuilt, because SetDataList gives each button its
        // lock from LockAds.
        std::erase(menu->LockAds, codeName);
        TabType tab = ItemUses::TabOf(codeName);
        if (tab != TabType::NONE) menu->SetDataList(tab);
    }
    OnCloseBtnClick();
}

REFLECT(PopupUnlock, PopupBase, FIELD(Icon), METHOD(ClickUnlock), METHOD(OnRewardedAdReceivedRewardEvent))
