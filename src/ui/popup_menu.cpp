/*
 * Connects the main menu's buttons to the popups and managers behind them. Starting a battle or
 * the Creator closes the menu, while settings, rating and updates open with the menu left in
 * place. Update news reaches it in two ways: Start picks up what the GUI manager already holds,
 * and OnSetNotiUpdate applies a change directly.
 */
#include "ui/popup_menu.h"

#include "platform/runtime/application.h"
#include "services/ads_manager.h"
#include "services/tracking_manager.h"
#include "ui/gui_manager.h"
#include "ui/popup_create.h"
#include "ui/popup_gift.h"
#include "ui/popup_rate.h"
#include "ui/popup_setting.h"
#include "ui/popup_tutorials.h"
#include "ui/popup_update_app.h"

PopupMenu* PopupMenu::Create() {
    PopupMenu* p = CreatePopup(instance, "PopupMenu");
    if (p) p->Init();
    return p;
}

void PopupMenu::Start() {
    // The badge follows the update flag without opening the update popup on every visit; news
    // that came during start-up opens it over the first menu.
    GUIManager* gui = GUIManager::Instance();
    // Without a GUI manager the badge keeps its authored state.
    if (!gui) return;
    if (UpdateApp) UpdateApp->SetActive(gui->IsUpdateVailable);
    if (gui->updateNewsWaiting) {
        // Cleared before opening, so the same news does not open the popup again on the next menu.
        gui->updateNewsWaiting = false;
        PopupUpdateApp::Create();
    }
}

void PopupMenu::SelectedMap() {
    // The pacing clock of interstitials runs from the first map choice on.
    if (AdsManager* ads = AdsManager::Instance.Get()) ads->CheckTimeInterstitial = true;
    // With no GUI manager the scene change is skipped, but the gift still opens and the menu still
    // closes.
    if (GUIManager* gui = GUIManager::Instance()) gui->GotoBattle("DemoScene");
    PopupGift::Create();
    PopupTutorials::OpenBeginUnlessFinished();
    // The menu closes from beneath the gift: OnHidePopup removes the menu's own stack entry and
    // leaves the gift's place as it was.
    OnCloseBtnClick();
}

void PopupMenu::OpenCreator() {
    if (GUIManager* gui = GUIManager::Instance()) gui->GoToCreator();
    OnCloseBtnClick();
}

void PopupMenu::OnClickSettingMainMenu() {
    TrackingManager::TrackingButtonClick("MenuSetting");
    PopupSetting::Create(0);
}

void PopupMenu::OnClickRateUsMenu() {
    TrackingManager::TrackingButtonClick("MenuRateUs");
    PopupRate::Create();
}

void PopupMenu::OnClickExitGame() { Application::Quit(); }

void PopupMenu::OnSetNotiUpdate(bool isAct) {
    // When isAct is false only the badge changes; an update popup that is already open stays open.
    if (isAct) PopupUpdateApp::Create();
    if (UpdateApp) UpdateApp->SetActive(isAct);
}

void PopupMenu::CheckUpdateApplication() { PopupUpdateApp::Create(); }

REFLECT(PopupMenu, PopupBase, FIELD(UpdateApp), METHOD(SelectedMap), METHOD(OpenCreator),
        METHOD(OnClickSettingMainMenu), METHOD(OnClickRateUsMenu), METHOD(OnClickExitGame), METHOD(OnSetNotiUpdate),
        METHOD(CheckUpdateApplication))
