#pragma once
// The base of every full-screen view under the interface manager's screen container. Screens are
// made once, then only hidden and shown.
#include "platform/scene/object.h"
#include "util/manager_instance.h"

class ScreenBase : public Component {
public:
    // Each time the screen is shown (also when it was already the one shown).
    virtual void OnActive() {}
    // When another screen replaces it.
    virtual void OnDeactive() {}
    // The device's back action while the screen is shown; true when the screen used it.
    virtual bool OnBackBtnClick() { return false; }
    virtual void OnUpdateValid() {}
};
