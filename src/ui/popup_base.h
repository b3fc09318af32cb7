#pragma once
// The base of every popup: tells the manager when it is shown and hidden, closes itself, and
// takes part in back navigation unless it is modal.
#include <string>

#include "platform/scene/event_list.h"

class PopupBase : public Component {
public:
    bool isModal = false;         // ignores the back action
    bool addToBackStack = true;   // pushed on the back stack each time it is shown
    bool hideIsDestroy = true;    // hiding destroys the popup instead of deactivating it
    // While it is shown, touches on the battle are ignored (however it goes: closed, replaced,
    // cleared or backed out of, it stops counting as soon as it is hidden).
    bool blocksBattleTouches = false;
    EventList<> onPopupClosed;    // after the popup was hidden

    // The template it was made from ("PopupMenu"), set by the manager.
    std::string templateName;

    virtual void OnCleanUp() {}
    virtual void OnBackBtnClick();
    virtual void OnCloseBtnClick();
    virtual void Hide();
    // Draws it above the other popups.
    void MakePopupToTop();
    static void DestroyPopup(PopupBase* popup);

    // Takes it off the screen and out of the manager's lists at once; destruction follows at the
    // end of the frame.
    void DestroyNow();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};
