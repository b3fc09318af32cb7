// The battle's tool buttons on the item menu's screen.
#include "platform/render/camera.h"
#include "platform/time/time.h"
#include "platform/widgets/image.h"
#include "platform/widgets/slider.h"
#include "platform/widgets/toggle.h"
#include "platform/widgets/widget_tweens.h"
#include "registry/battle_manager.h"
#include "touch/touch_manager.h"
#include "ui/popup_bundle_in_game.h"
#include "ui/popup_daily.h"
#include "ui/popup_gift.h"
#include "ui/popup_pause.h"
#include "ui/popup_setting.h"
#include "ui/screen_main.h"
#include "world/map_generate_manager.h"
#include "services/tracking_manager.h"

void ScreenMain::OpenPause() { PopupPause::Create(); }

void ScreenMain::OpenSetting() {
    TrackingManager::TrackingButtonClick("BattleSetting");
    PopupSetting::Create(1);
}

void ScreenMain::TrackingButtonInBattle(const std::string& nameButton) { TrackingManager::TrankingButton(nameButton); }

void ScreenMain::OnclickDailyReward() {
    TrackingManager::TrackingButtonClick("BattleDailyReward");
    PopupDaily::Create();
}

void ScreenMain::ShowPackage() { PopupBundleInGame::Create(); }

// Any scale other than exactly 1 counts as slowed, so a press then goes back to 1 and the off
// colour. From 1 it goes to SlowTimeScale, 0.2.
void ScreenMain::TimeSlow() {
    bool slowing = Time::timeScale == 1;
    Time::timeScale = slowing ? SlowTimeScale : 1;
    if (SlowButton) SlowButton->color = slowing ? OnColorButton : OffColorButton;
}

// Shows or hides the zoom bar and leaves the camera alone: hiding the bar keeps the zoom last set
// through ZoomTo.
void ScreenMain::ZoomCamBattle() {
    TrackingManager::TrackingButtonClick("ZoomCamBattle");
    isZoom = !isZoom;
    if (scrollbar) scrollbar->gameObject()->SetActive(isZoom);
}

void ScreenMain::OnChangeScrollMap() {
    if (scrollbar) ZoomTo(scrollbar->value);
}

void ScreenMain::ZoomTo(float value) {
    BattleManager* bm = BattleManager::Instance.Get();
    if (!bm || !bm->CamBattle) return;
    // With the header's defaults, value 0 gives offset -10, so size 20 at height -10; 0.5 gives
    // size 30 at height 0; 1 gives size 40 at height 10. Height minus size stays at -_sizeDefaut
    // throughout, so a change to one of the two lines below needs the same change in the other.
    float offset = (value - _scrollDefautValue) * maxScrollY;
    bm->CamBattle->orthographicSize = offset + _sizeDefaut;
    bm->CamBattle->transform()->SetPosition({0, offset, -200});
}

// Runs in two halves: the cover fades in, the battle is cleared behind it, then EndResetMap fades
// it out. resetting_ stays true from here until that second fade completes.
void ScreenMain::ResetMap() {
    // One reset at a time: a press while the cover is up changes nothing.
    if (resetting_ || !ImageLoadMap) return;
    TrackingManager::TrackingButtonClick("BattleResetMap");
    resetting_ = true;
    ImageLoadMap->gameObject()->SetActive(true);
    Color c = ImageLoadMap->color;
    // Alpha starts from 0 whatever the image was left with, while its tint is kept.
    ImageLoadMap->color = {c.r, c.g, c.b, 0};
    // Unscaled, because under TimeSlow's 0.2 a scaled one-second fade would take five seconds.
    cover_ = Tweens::Fade(ImageLoadMap.Get(), 1, CoverInSeconds).SetEase(Ease::Linear).SetUnscaled().OnComplete([this] {
        if (BattleManager::Instance) BattleManager::Instance->ResetObjectMap();
        if (TouchManager::Instance) TouchManager::Instance->ReMoveItemUse();
        // With a map generator the cover stays up until EndResetMap is called. Without one it is
        // called right here, or resetting_ would stay true and block later resets.
        if (MapGenerateManager::Instance) MapGenerateManager::Instance->ResetMap();
        else EndResetMap();
    });
}

void ScreenMain::EndResetMap() {
    if (!ImageLoadMap) return;
    // The image is switched off, the flag cleared and the gift popup opened only once the fade is
    // done, so a press during these two seconds is still refused.
    cover_ = Tweens::Fade(ImageLoadMap.Get(), 0, CoverOutSeconds).SetEase(Ease::Linear).SetUnscaled().OnComplete([this] {
        ImageLoadMap->gameObject()->SetActive(false);
        resetting_ = false;
        PopupGift::Create();
    });
}

void ScreenMain::SetSkyColor() {
    TrackingManager::TrackingButtonClick("BattleSetSkyColor");
    // A missing toggle counts as day.
    bool night = SkyToggle && SkyToggle->isOn;
    if (BattleManager::Instance) BattleManager::Instance->SetSkyColor(night ? darkSkyColor : brightSkyColor, night);
}

void ScreenMain::SetHiden() {
    bool hide = hidenToggle && hidenToggle->isOn;
    for (const Ref<SceneObject>& o : listHiden)
        if (o) o->SetActive(!hide);
}

void ScreenMain::HidenList() {
    if (ParentHiden.empty() || !ParentHiden.front()) return;
    // The first entry decides for the whole list, so entries that had drifted apart end up in the
    // same state. It is read before the loop changes it, and the icon takes the opposite state: it
    // appears when the list goes away.
    bool shown = ParentHiden.front()->activeSelf();
    if (IconHidenOn) IconHidenOn->SetActive(shown);
    for (const Ref<SceneObject>& o : ParentHiden)
        if (o) o->SetActive(!shown);
}

void ScreenMain::ClearAllObj() {
    if (BattleManager::Instance) BattleManager::Instance->ClearCacheObj();
}

void ScreenMain::ReturnSpawn() {
    BattleManager* bm = BattleManager::Instance.Get();
    if (!bm) return;
    // What blew up or was cleared is gone already: undo takes the latest spawn still there.
    while (!bm->CacheSpawns.empty() && !bm->CacheSpawns.back()) bm->CacheSpawns.pop_back();
    if (bm->CacheSpawns.empty()) return;
    // Touch control is told while the object is still the last entry; after ClearLatestCache,
    // back() would be a different spawn or none.
    if (TouchManager::Instance) TouchManager::Instance->NoteUndo(bm->CacheSpawns.back().Get());
    bm->ClearLatestCache();
}

void ScreenMain::UndoObjectSpawn() {
    BattleManager* bm = BattleManager::Instance.Get();
    if (!bm) return;
    // Same order as in ReturnSpawn, but on ObjectSpawns: the note is taken before the manager
    // undoes the entry.
    if (!bm->ObjectSpawns.empty() && TouchManager::Instance) TouchManager::Instance->NoteUndo(bm->ObjectSpawns.back().Get());
    bm->UndoObjectSpawn();
}

void ScreenMain::RedoSpawn() {
    if (TouchManager::Instance) TouchManager::Instance->Redo();
}

void ScreenMain::StartBattle() {
    if (BattleManager::Instance) BattleManager::Instance->StartBattle();
}

// The building list is filled again after the rebuild, even when there is no battle manager.
void ScreenMain::ReBuildBlock() {
    if (BattleManager::Instance) BattleManager::Instance->ReBuildBlockDes();
    SetDataItemList(TabType::BUILDING);
}

void ScreenMain::ActiveTNT() {
    if (BattleManager::Instance) BattleManager::Instance->ActiveTNT();
    SetDataItemList(TabType::MATERIAL);
}

void ScreenMain::ToggleHand() {
    TouchManager* touch = TouchManager::Instance.Get();
    if (!touch) return;
    touch->SetHand(!touch->HandOn);
    // The colour is read back from HandOn after SetHand, so the button shows the state touch
    // control really holds.
    if (HandButton) HandButton->color = touch->HandOn ? OnColorButton : OffColorButton;
}
