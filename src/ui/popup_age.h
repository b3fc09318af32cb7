#pragma once
// The first popup after start-up: the age notice with a fill bar, a confirm and an exit button.
// Confirming leads to the main menu and the daily reward.
#include "platform/time/routine.h"
#include "ui/popup_base.h"

class UIImage;

class PopupAge : public PopupBase {
public:
    static inline Ref<PopupAge> instance;
    static PopupAge* Create();

    Ref<UIImage> textImage;         // filled from 0 to 1 over timeLoad seconds
    Ref<SceneObject> ButtonComfirm;
    float time = 0;
    float timeLoad = 1;

    static constexpr float FillDelay = 1.25f;
    static constexpr float FillStep = 0.01f;
    static constexpr float ConfirmShrink = 1;

    // The confirm button shrinks away, then the popup closes and the daily reward opens.
    void OnClickClaim();
    // Closes and opens the main menu.
    void OnCloseBtnClick() override;
    void OnClickExitGame();

private:
    Routine FillText();
    bool claimed_ = false;
};
