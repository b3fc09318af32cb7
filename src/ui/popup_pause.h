#pragma once
// The pause popup: the battle dims, the header and the panel slide in on unscaled time, and game
// time stops until the popup closes.
#include "ui/popup_base.h"

class Graphic;
class RectTransform;

class PopupPause : public PopupBase {
public:
    static inline Ref<PopupPause> instance;
    static PopupPause* Create();

    Ref<Graphic> Deep;                // the dim over the battle, faded to 0.65
    Ref<RectTransform> Header, HeaderPivot;  // the header slides to its pivot
    Ref<RectTransform> Bg, BgPivot;          // and so does the panel
    float Duration = 0.25f;

    void Init();
    // Back to the main menu (the interface manager's GoToLoading), then closes.
    void OnBackToMenu();
    // The settings over the pause, without their exit button: the pause has its own way out.
    void OpenSetting();
    // Resumes game time first.
    void OnCloseBtnClick() override;
};
