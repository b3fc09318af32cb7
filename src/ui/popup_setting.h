#pragma once
// Sound and vibration switches. A switch that is on means muted, or without vibration: the stored
// value is 0 then, and 1 (the default) while sound or vibration is enabled. The frame-times switch
// shows the engine's frame-time overlay (F3 on a desktop) while on; it is not stored, so every
// start begins without it.
#include "ui/popup_base.h"

class Toggle;

class PopupSetting : public PopupBase {
public:
    static inline Ref<PopupSetting> instance;
    // buttonGroup 1 (from the battle) shows the exit button, 0 (from the menus) hides it.
    static PopupSetting* Create(int buttonGroup);

    Ref<Toggle> ToggleSound, ToggleVibration, ToggleFrameTimes;
    Ref<SceneObject> ButtonExit;

    void Init(int buttonGroup);
    void ChangeSoundValue();
    void ChangeVirationValue();
    void ChangeFrameTimes();
    // Closes and opens the main menu.
    void ClickExit();
    void ClickResume();
};
