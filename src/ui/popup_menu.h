#pragma once
// The main menu over the battle scene: play, Creator, settings, rate, update and exit.
#include "core/game_enums.h"
#include "ui/popup_base.h"

class PopupMenu : public PopupBase {
public:
    static inline Ref<PopupMenu> instance;
    static PopupMenu* Create();

    Ref<SceneObject> UpdateApp;  // the badge on the update button

    void Init() {}
    // Shows the item menu over the loaded battle scene.
    void SelectedMap();
    void OpenCreator();
    void OnClickSettingMainMenu();
    void OnClickRateUsMenu();
    void OnClickExitGame();
    // Opens the update popup when isAct, and shows the badge exactly when isAct.
    void OnSetNotiUpdate(bool isAct);
    void CheckUpdateApplication();
    // The menu lists no timed packages, so it has nothing to refresh.
    void UpdateBundleMenu(const std::string&, BundlState) {}

protected:
    void Start() override;
};
