#pragma once
// Sound and vibration switches. A switch that is on means muted, or without vibration: the stored
// value is 0 then, and 1 (the default) while sound or vibration is enabled.
#include "ui/popup_base.h"

class Toggle;

class PopupSetting : public PopupBase {
public:
    static inline Ref<PopupSetting> instance;
    // buttonGroup 1 (from the battle) shows the exit button, 0 (from the menus) hides it.
    static PopupSetting* Create(int buttonGroup);

    Ref<Toggle> ToggleSound, ToggleVibration;
    Ref<SceneObject> ButtonExit;

    void Init(int buttonGroup);
    void ChangeSoundValue();
    void ChangeVirationValue();
    // Closes and opens the main menu.
    void ClickExit();
    void ClickResume();
};
