/*
 * Carries an item button from setup through selection to its return to the pool. Create fills it
 * and, for a package item not yet unlocked, listens for the end of the overlay's countdown. A
 * click goes through Choose, which either offers the unlock or hands the button's data to
 * ScreenMain. An item counts as locked only while IsLock is set and the saved unlock list lacks
 * it. Forget runs at the start of Create and on despawn, so a reused button keeps no cooldown or
 * listener from its last item.
 */
#include "ui/data_tap.h"

#include <algorithm>

#include "core/game_manager.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "services/tracking_manager.h"
#include "ui/gui_manager.h"
#include "ui/item_uses.h"
#include "ui/package_item.h"
#include "ui/popup_unlock.h"
#include "ui/screen_main.h"

namespace {
bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}
bool Unlocked(const std::string& codeName) {
    return GameManager::Instance && GameManager::Instance->IsUnlockItem(codeName);
}
}  // namespace

void DataTap::Create(const std::string& codeName, ControlType controlType, TabType tabType, bool isNew,
                     bool isPackageItem, float timeBattle, bool LimitItem) {
    Forget();
    data = DataSpawn{codeName, tabType, controlType, false, ""};
    hasData = true;
    gameObject()->SetName("Item_" + codeName);
    if (Icon) Icon->sprite = GUIManager::Instance()->GetResourceSprite(codeName, TypeResourceSprite::ICON);
    IsLock = isPackageItem;
    IsLimit = LimitItem;
    if (itemSelectImg) itemSelectImg->SetActive(false);
    if (newIcon) newIcon->SetActive(isNew);
    ItemAmount = 0;
    _codeNameItemSave.clear();
    if (LimitItem) {
        _codeNameItemSave = codeName;
        ItemAmount = ItemUses::Get(codeName);
    }
    if (packageItem) {
        // For an item unlocked earlier IsLock stays as passed in; Locked still lets it through
        // because it also asks the saved list.
        if (!IsLock || Unlocked(codeName)) {
            packageItem->Init(false, timeBattle, LimitItem, ItemAmount);
        } else {
            // The lock holds while the battle time is short of the countdown: with a total of 60,
            // a timeBattle of 45 locks and one of 60 does not.
            IsLock = timeBattle < packageItem->_timerCountDownTotal;
            packageItem->CodeName = codeName;
            packageItem->Init(IsLock, timeBattle, LimitItem, ItemAmount);
            endListener_ = packageItem->EndTimeCountDown.AddListener([this] { EndTimeCountDown(); });
        }
    }
    if (ImageCoolDownFill) ImageCoolDownFill->fillAmount = 0;
}

void DataTap::CreateMod(const DataMod& mod, TabType tabType) {
    // Create assigns the data, object name and icon anew, so the mod's own have to be set after
    // it.
    Create(mod.TemplateCode(), ControlType::CLICK, tabType, false, false, 0, false);
    data.IdMod = mod.ModID;
    gameObject()->SetName("Mod_" + mod.CodeName);
    GUIManager* gui = GUIManager::Instance();
    if (!gui) return;
    // Puts the texture in the cache that GetOrCreateSpriteMod draws on. If neither a sprite nor a
    // texture is there afterwards, that call gives null and the template's icon stays.
    gui->GetOrCreateTexture2D(mod.IconName(), mod.IconRes);
    if (Icon)
        if (SpritePtr icon = gui->GetOrCreateSpriteMod(mod.IconName())) Icon->sprite = icon;
}

bool DataTap::Locked() const { return IsLock && !Unlocked(data.CodeName); }

// A locked button offers its unlock instead (the offer says plainly when no ad is there).
void DataTap::OnClick() {
    if (Choose()) TrackingManager::TrackingSelectionItem(data.CodeName);
}

bool DataTap::Choose() {
    if (!hasData) return false;
    if (Locked()) {
        PopupUnlock::Create(data.CodeName);
        return false;
    }
    SetData();
    return true;
}

void DataTap::SetData() {
    ScreenMain* screen = ScreenMain::Instance.Get();
    if (!screen) return;
    // The old selection is cleared before this button is marked; the other way round, the clearing
    // could take the new mark away as well.
    screen->ClearSelection();
    Selection();
    screen->ShowNameDataTap(data.CodeName);
    screen->SetDataSpawn(data, this);
    if (GameManager* gm = GameManager::Instance.Get()) {
        auto& news = gm->gamerData.ItemNews;
        auto it = std::find(news.begin(), news.end(), data.CodeName);
        // A chosen item is no longer new. The game is saved only when the name was in the list, so
        // later taps cause no save here.
        if (it != news.end()) {
            news.erase(it);
            gm->SaveGame();
        }
    }
}

void DataTap::Selection() {
    if (itemSelectImg) itemSelectImg->SetActive(true);
}

void DataTap::UnSelection() {
    if (itemSelectImg) itemSelectImg->SetActive(false);
}

void DataTap::UpdateItemTotal() {
    ItemAmount--;
    // The overlay is given the new count, while the store is given a change of -1.
    if (packageItem) packageItem->UpdateItemTotal(ItemAmount);
    ItemUses::Add(_codeNameItemSave, -1);
}

// The name is added only when absent, so running this twice for one item leaves no duplicate.
void DataTap::DisableUnlock() {
    IsLock = false;
    if (GameManager* gm = GameManager::Instance.Get())
        if (!Holds(gm->gamerData.UnlockItem, data.CodeName)) gm->gamerData.UnlockItem.push_back(data.CodeName);
}

void DataTap::EndTimeCountDown() {
    DisableUnlock();
    if (packageItem) packageItem->EndTimeCountDown.RemoveListener(endListener_);
    endListener_ = 0;
}

void DataTap::OnRewardedAdReceivedRewardEvent() {
    SetData();
    if (packageItem) packageItem->SkipCountDown();
    DisableUnlock();
}

void DataTap::StartCoolDown(float total) {
    Routines::Stop(coolDown_);
    coolDown_ = Routines::Start(this, Cooldown(total));
}

float DataTap::CoolDownFill() const { return ImageCoolDownFill ? ImageCoolDownFill->fillAmount : 0; }

Routine DataTap::Cooldown(float total) {
    float left = total;
    while (left > 0) {
        // The fill is the share still left: 0.5 of 2 seconds shows 0.25. A total of 0 or less
        // skips the loop and just empties the fill.
        if (ImageCoolDownFill) ImageCoolDownFill->fillAmount = total > 0 ? left / total : 0;
        co_await Wait(0.001f);
        left -= Time::deltaTime;
    }
    if (ImageCoolDownFill) ImageCoolDownFill->fillAmount = 0;
}

void DataTap::Forget() {
    Routines::Stop(coolDown_);
    if (packageItem && endListener_) packageItem->EndTimeCountDown.RemoveListener(endListener_);
    endListener_ = 0;
}

void DataTap::OnDespawn() {
    // The listener goes before the countdown is skipped, so an end event raised by the skip could
    // not unlock the item being given up.
    Forget();
    hasData = false;
    if (packageItem) packageItem->SkipCountDown();
}

REFLECT(DataTap, Component, FIELD(Icon), FIELD(itemSelectImg), FIELD(newIcon), FIELD(packageItem), FIELD(data),
        FIELD(IsLock), FIELD(IsLimit), FIELD(ItemAmount), FIELD(ImageCoolDownFill), METHOD(OnClick))
