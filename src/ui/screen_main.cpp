#include "ui/screen_main.h"

#include "platform/time/time.h"
#include "ui/popup_bundle_in_game.h"
#include "ui/popup_daily.h"
#include "ui/popup_pause.h"
#include "ui/popup_setting.h"

void ScreenMain::OnActive() { Time::targetFrameRate = BattleFrameRate; }

void ScreenMain::OpenPause() { PopupPause::Create(); }

void ScreenMain::OpenSetting() { PopupSetting::Create(1); }

// The item lists arrive with the item menu; the rewards already ask for them.
void ScreenMain::OpenList(TabType, bool) {}

void ScreenMain::SetDataList(TabType) {}

void ScreenMain::OnclickDailyReward() { PopupDaily::Create(); }

void ScreenMain::ShowPackage() { PopupBundleInGame::Create(); }

void ScreenMain::OnDestroy() {
    Instance.Release(this);
}

REFLECT(ScreenMain, ScreenBase, FIELD(NameItemGift), FIELD(LockAds), METHOD(OpenPause), METHOD(OpenSetting), METHOD(OnclickDailyReward), METHOD(ShowPackage))
