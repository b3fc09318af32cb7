#pragma once
// A cathode lamp: its lit picture shows while the machine is on, its dark one while it is off.
#include "platform/scene/object.h"

class CathodeLight : public Component {
public:
    Ref<SceneObject> Active;    // shown when on
    Ref<SceneObject> UnActive;  // shown when off

    void StartActive() { Show(true); }
    void EndActive() { Show(false); }

private:
    void Show(bool on);
};
