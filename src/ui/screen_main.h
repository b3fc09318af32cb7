#pragma once
// The battle's "Main" screen. Until the item menu is built it carries the pause and settings
// buttons only.
#include "ui/screen_base.h"

class ScreenMain : public ScreenBase {
public:
    static inline LastInstance<ScreenMain> Instance;

    static constexpr int BattleFrameRate = 120;

    void OnActive() override;
    void OpenPause();
    // The settings with their battle buttons (the way out to the main menu).
    void OpenSetting();

protected:
    void Awake() override { Instance.Take(this); }
    void OnDestroy() override;
};
