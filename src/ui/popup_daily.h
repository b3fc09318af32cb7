#pragma once
// The daily reward: one reward a calendar day for six days. A reward adds uses of an item or
// unlocks items until the calendar day changes; the claim button is live only while one is due.
#include <string>
#include <vector>

#include "platform/scene/reflect.h"
#include "platform/time/routine.h"
#include "ui/item_daily_ui.h"
#include "ui/popup_base.h"

class Button;

enum class TypeItemDailyReward { USE = 0, DAY = 1 };
REFLECT_ENUM(TypeItemDailyReward, USE, DAY)

// One day's reward.
struct ItemDaily {
    ::TypeItemDailyReward TypeItemDailyReward = ::TypeItemDailyReward::USE;
    int RewardTotal = 0;   // uses added, or the days shown in the "{0}DAY" label
    std::string CodeName;  // the item, or a name holding the mix marker
};

struct ItemDailyDataReward {
    std::vector<ItemDaily> itemDailyData;  // one per day, in order
};

class PopupDaily : public PopupBase {
public:
    static inline Ref<PopupDaily> instance;
    // Opens and fills it; closes it again at once when no reward is due.
    static PopupDaily* Create();

    static constexpr int DaysRewarded = 6;
    static constexpr float CloseAfterClaim = 0.5f;

    ItemDailyDataReward ItemDailys;
    std::vector<Ref<ItemDailyUI>> dataDailiesUI;  // one cell per day, in order
    Ref<Button> button;                           // the claim button
    std::vector<std::string> ItemsRewardMixList;  // what a reward named with the mix marker unlocks
    std::string NameItemsRewardMix;

    // A reward is due today and fewer than six were claimed.
    static bool CheckDaily();
    // "X3" for uses, "1DAY" for an unlock.
    static std::string GetValueReward(const ItemDaily& itemDaily);

    void Init();
    // Hands out today's reward, advances the day counter, closes half a second later.
    void OnClickClaimDaily();
    void OnClickBackDaily();
    void updateButton();

    // Hands out reward number GetDay(): more uses, or unlocks saved at once.
    void UpdateDataReward();
    // Advances the day counter and marks the cells.
    void TakeReward();

private:
    void FillCells(int rewarded, int highlighted);
    Routine CloseLater();
};
