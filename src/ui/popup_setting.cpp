/*
 * Connects the switches of the settings popup to what they control. Init shows the present state
 * on each switch, and the Change methods write the player's choice back: sound and vibration to
 * StoredSettings, frame times straight to the overlay.
 */
#include "ui/popup_setting.h"

#include "platform/runtime/frame_overlay.h"
#include "platform/storage/settings.h"
#include "platform/widgets/toggle.h"
#include "ui/gui_manager.h"
#include "ui/popup_create.h"
#include "util/key_save.h"
#include "services/tracking_manager.h"

namespace {
// The switch shows the inverse of the stored value: a missing key reads as 1 and leaves it off, a
// stored 0 turns it on. Setting it without notifying keeps listeners from reacting as if the
// player had switched it.
void ShowStored(Toggle* t, const char* key) {
    if (t) t->SetIsOnWithoutNotify(StoredSettings::GetInt(key, 1) != 1);
}
// Mirrors ShowStored, so both must keep the same inversion.
void Store(const Toggle* t, const char* key) {
    if (t) StoredSettings::SetInt(key, t->isOn ? 0 : 1);
}
}  // namespace

PopupSetting* PopupSetting::Create(int buttonGroup) {
    PopupSetting* p = CreatePopup(instance, "PopupSetting");
    if (p) p->Init(buttonGroup);
    return p;
}

void PopupSetting::Init(int buttonGroup) {
    ShowStored(ToggleSound.Get(), KeySave::SoundValue);
    ShowStored(ToggleVibration.Get(), KeySave::VibrationValue);
    if (ToggleFrameTimes) ToggleFrameTimes->SetIsOnWithoutNotify(FrameOverlay::Shown());
    // Any group other than 1 hides the button.
    if (ButtonExit) ButtonExit->SetActive(buttonGroup == 1);
}

void PopupSetting::ChangeSoundValue() {
    TrackingManager::TrackingButtonClick("OnChangeSoundValue");
    Store(ToggleSound.Get(), KeySave::SoundValue);
}

void PopupSetting::ChangeVirationValue() {
    TrackingManager::TrackingButtonClick("OnChangeVirationValue");
    Store(ToggleVibration.Get(), KeySave::VibrationValue);
}

void PopupSetting::ChangeFrameTimes() {
    if (ToggleFrameTimes) FrameOverlay::SetShown(ToggleFrameTimes->isOn);
}

// Out of the battle the same way as the pause popup's way out: the battle screen goes too.
void PopupSetting::ClickExit() {
    OnCloseBtnClick();
    GUIManager::Instance()->GoToLoading();
}

void PopupSetting::ClickResume() { OnCloseBtnClick(); }

REFLECT(PopupSetting, PopupBase, FIELD(ToggleSound), FIELD(ToggleVibration), FIELD(ToggleFrameTimes),
        FIELD(ButtonExit), METHOD(ChangeSoundValue), METHOD(ChangeVirationValue), METHOD(ChangeFrameTimes), METHOD(ClickExit), METHOD(ClickResume))
