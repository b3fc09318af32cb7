#pragma once
// The battle's "Main" screen. Until the item menu is built it carries the pause and settings
// buttons only.
#include <string>
#include <vector>

#include "core/game_enums.h"
#include "ui/screen_base.h"

class ScreenMain : public ScreenBase {
public:
    static inline LastInstance<ScreenMain> Instance;

    static constexpr int BattleFrameRate = 120;

    // The limited item the gift popup tops up (authored).
    std::string NameItemGift;
    // Code names under a timed lock (authored); a rewarded unlock takes one out.
    std::vector<std::string> LockAds;

    // Opens a tab's item list; with resetScroll false a tap on the open tab does not hide it.
    void OpenList(TabType tabType, bool resetScroll);
    // Builds a tab's item list again, so counts and locks show their new values.
    void SetDataList(TabType type);
    // The tool buttons of the daily reward and the timed packages.
    void OnclickDailyReward();
    void ShowPackage();

    void OnActive() override;
    void OpenPause();
    // The settings with their battle buttons (the way out to the main menu).
    void OpenSetting();

protected:
    void Awake() override { Instance.Take(this); }
    void OnDestroy() override;
};
