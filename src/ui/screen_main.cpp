#include "ui/screen_main.h"

#include "platform/time/time.h"
#include "ui/popup_pause.h"
#include "ui/popup_setting.h"

void ScreenMain::OnActive() { Time::targetFrameRate = BattleFrameRate; }

void ScreenMain::OpenPause() { PopupPause::Create(); }

void ScreenMain::OpenSetting() { PopupSetting::Create(1); }

void ScreenMain::OnDestroy() {
    Instance.Release(this);
}

REFLECT(ScreenMain, ScreenBase, METHOD(OpenPause), METHOD(OpenSetting))
