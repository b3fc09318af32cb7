/*
 * Shows the daily rewards, pays out the one that is due and moves the saved counters on.
 * CheckDaily is the single gate: opening, the button state, the claim and the counter update all
 * ask it. The progress itself lives in GameManager, so the popup can be destroyed and made again
 * without losing it.
 */
#include "ui/popup_daily.h"

#include <fmt/format.h>

#include "core/game_manager.h"
#include "platform/base/log.h"
#include "platform/widgets/button.h"
#include "ui/item_uses.h"
#include "ui/popup_create.h"
#include "services/tracking_manager.h"

PopupDaily* PopupDaily::Create() {
    PopupDaily* p = CreatePopup(instance, "PopupDaily");
    if (p) p->Init();
    return p;
}

bool PopupDaily::CheckDaily() {
    // The counter starts from 0: with DaysRewarded at 6, values up to 5 can still be due, and 6
    // ends the series whatever the date.
    return GameManager::IsNextDay(GameManager::DateTimeToInt(DateTime::Now())) && GameManager::GetDay() < DaysRewarded;
}

std::string PopupDaily::GetValueReward(const ItemDaily& itemDaily) {
    if (itemDaily.TypeItemDailyReward == TypeItemDailyReward::DAY) return fmt::format("{}DAY", itemDaily.RewardTotal);
    return fmt::format("X{}", itemDaily.RewardTotal);
}

void PopupDaily::Init() {
    if (!CheckDaily()) {
        // Create still returns its pointer after this early close, so a non-null result does not
        // mean that the popup is showing.
        OnCloseBtnClick();
        return;
    }
    FillCells(GameManager::GetRewarded(), GameManager::GetDay());
    updateButton();
}

void PopupDaily::FillCells(int rewarded, int highlighted) {
    const auto& rewards = ItemDailys.itemDailyData;
    // The shorter list sets the end: 6 cells with 4 rewards fill 4 cells and leave the other two
    // as they are. Index 0 is passed to its cell as day 1.
    for (size_t i = 0; i < dataDailiesUI.size() && i < rewards.size(); i++) {
        if (!dataDailiesUI[i]) continue;
        const int day = int(i);
        dataDailiesUI[i]->Create(rewards[i].CodeName, day + 1, rewarded >= day, day == highlighted,
                                 GetValueReward(rewards[i]));
    }
}

void PopupDaily::updateButton() {
    if (button) button->interactable = CheckDaily();
}

void PopupDaily::OnClickClaimDaily() {
    // Nothing is handed out unless a reward is due: a second tap, or a claim after midnight
    // passed with the popup open on the last day, gives nothing.
    if (!CheckDaily()) return;
    TrackingManager::TrackingButtonClick("ClaimDaily");
    // Has to run before TakeReward: the reward is picked by GetDay(), which TakeReward raises, so
    // the other order would pay out the following day's item.
    UpdateDataReward();
    TakeReward();
    Routines::Start(this, CloseLater());
}

void PopupDaily::UpdateDataReward() {
    const int index = GameManager::GetDay();
    const auto& rewards = ItemDailys.itemDailyData;
    // The table is authored data and may be shorter than the series: with 4 rewards, index 4 is
    // logged as day 5 and pays nothing.
    if (index < 0 || index >= int(rewards.size())) {
        Log::Error(fmt::format("{}: the daily table has no reward for day {}", templateName, index + 1));
        return;
    }
    const ItemDaily& reward = rewards[size_t(index)];
    if (reward.RewardTotal < 0 || reward.CodeName.empty()) {
        Log::Error(fmt::format("{}: daily reward {} needs a code name and a total of 0 or more", templateName, index + 1));
        return;
    }
    if (reward.TypeItemDailyReward == TypeItemDailyReward::USE) {
        ItemUses::Add(reward.CodeName, reward.RewardTotal);
        return;
    }
    // The emptiness test matters because find reports an empty marker in any name, which would
    // turn each unlock into the whole mix list.
    const bool mix = !NameItemsRewardMix.empty() && reward.CodeName.find(NameItemsRewardMix) != std::string::npos;
    if (GameManager* gm = GameManager::Instance.Get()) gm->UnlockForToday(mix ? ItemsRewardMixList : std::vector{reward.CodeName});
}

void PopupDaily::TakeReward() {
    // Asked again here because this method is public and can be called without going through
    // OnClickClaimDaily.
    if (!CheckDaily() || GameManager::GetRewarded() > DaysRewarded) return;
    if (GameManager::GetRewarded() <= DaysRewarded - 1)
        GameManager::SetDay(GameManager::GetDay() + 1, GameManager::DateTimeToInt(DateTime::Now()));
    // Comes after SetDay, so the button is judged by the day just saved.
    updateButton();
    GameManager::SetRewarded(GameManager::GetRewarded() + 1);
    FillCells(GameManager::GetRewarded(), GameManager::GetRewarded());
}

void PopupDaily::OnClickBackDaily() {
    TrackingManager::TrackingButtonClick("BackDaily");
    OnCloseBtnClick();
}

Routine PopupDaily::CloseLater() {
    co_await Wait(CloseAfterClaim);
    OnCloseBtnClick();
}

REFLECT_STRUCT(ItemDaily, FIELD(TypeItemDailyReward), FIELD(RewardTotal), FIELD(CodeName))
REFLECT_STRUCT(ItemDailyDataReward, FIELD(itemDailyData))
REFLECT(PopupDaily, PopupBase, FIELD(ItemDailys), FIELD(dataDailiesUI), FIELD(button), FIELD(ItemsRewardMixList),
        FIELD(NameItemsRewardMix), METHOD(OnClickClaimDaily), METHOD(OnClickBackDaily))
