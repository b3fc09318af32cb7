/*
 * Offers a rewarded ad for more uses of one item. Init settles which item it is, the ad's callback
 * leads to OnRewardedAdReceivedRewardEvent, and that adds the uses, rebuilds the menu's list and
 * closes the popup.
 */
#include "ui/popup_more_item.h"

#include "platform/widgets/image.h"
#include "services/tracking_manager.h"
#include "ui/gui_extensions.h"
#include "ui/item_uses.h"
#include "ui/popup_create.h"
#include "ui/rewarded_ad.h"
#include "ui/screen_main.h"

PopupMoreItem* PopupMoreItem::Create(const std::string& codeName) {
    PopupMoreItem* p = CreatePopup(instance, "PopupMoreItem");
    if (p) p->Init(codeName);
    return p;
}

void PopupMoreItem::Init(const std::string& item) {
    codeName = item;
    // Without a menu there is no gift item to fall back on, and the name stays empty.
    if (codeName.empty() && ScreenMain::Instance) codeName = ScreenMain::Instance->NameItemGift;
    GUIExtensions::ShowItemIcon(Icon.Get(), codeName);
}

void PopupMoreItem::OnClickWatchAds() {
    TrackingManager::TrackingButtonClick("WatchAdsMoreItem");
    Ref<PopupMoreItem> self(this);
    // The Ref is tested when the reward arrives, so a popup gone by then is not called.
    RewardedAd::Show("MoreItem", [self] {
        if (self) self->OnRewardedAdReceivedRewardEvent();
    });
}

void PopupMoreItem::OnRewardedAdReceivedRewardEvent() {
    ItemUses::Add(codeName, RewardUses);
    if (ScreenMain* menu = ScreenMain::Instance.Get()) {
        TabType tab = ItemUses::TabOf(codeName);
        // An item without a tab brings up the explosives list.
        menu->SetDataList(tab == TabType::NONE ? TabType::EXPLOSIVES : tab);
    }
    OnCloseBtnClick();
}

void PopupMoreItem::OnClickExitMoreItem() {
    TrackingManager::TrackingButtonClick("ExitMoreItem");
    OnCloseBtnClick();
}

REFLECT(PopupMoreItem, PopupBase, FIELD(Icon), METHOD(OnClickWatchAds), METHOD(OnRewardedAdReceivedRewardEvent),
        METHOD(OnClickExitMoreItem))
