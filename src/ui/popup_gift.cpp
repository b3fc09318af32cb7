/*
 * Shows the size of the gift and grants it on claim. Init only writes the label, and the claim
 * reads the same bonusTotal, so the figure shown is the figure paid. The item's name comes from
 * the battle menu, and a claim closes the popup even when that name is absent and nothing was
 * granted.
 */
#include "ui/popup_gift.h"

#include <fmt/format.h>

#include "platform/base/log.h"
#include "platform/widgets/text.h"
#include "platform/runtime/application.h"
#include "ui/item_uses.h"
#include "ui/popup_create.h"
#include "ui/screen_main.h"
#include "services/tracking_manager.h"

PopupGift* PopupGift::Create() {
    PopupGift* p = CreatePopup(instance, "PopupGift");
    if (p) p->Init();
    return p;
}

void PopupGift::Init() {
    if (bonusText) bonusText->text = fmt::format("X{}", bonusTotal);
}

void PopupGift::OnClickClaim() {
    TrackingManager::TrankingClaimGift();
    ScreenMain* menu = ScreenMain::Instance.Get();
    if (menu && !menu->NameItemGift.empty()) {
        ItemUses::Add(menu->NameItemGift, bonusTotal);
        menu->OpenList(TabType::EXPLOSIVES, false);
    } else {
        Log::Error("the gift has no item to go to: the battle menu names no gift item");
    }
    OnCloseBtnClick();
}

void PopupGift::OnClickExitGame() { Application::Quit(); }

REFLECT(PopupGift, PopupBase, FIELD(bonusText), FIELD(bonusTotal), METHOD(OnClickClaim), METHOD(OnClickExitGame))
