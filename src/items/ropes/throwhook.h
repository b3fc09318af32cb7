#pragma once
// The hook launcher: a press on the battle field throws its hook, a rope from the launcher's muzzle
// to the thing pressed. It keeps one hook (a new throw takes the old rope down first), ignores
// presses over the interface and presses on nothing, and takes its hook with it when it goes.
#include "platform/assets/template.h"
#include "platform/base/math.h"
#include "platform/scene/object.h"

class RopeScript;

class Throwhook : public Component {
public:
    TemplateRef hook;            // a template carrying a RopeScript
    Ref<RopeScript> curHook;     // the last hook thrown
    Ref<Transform> muzzle;       // where the rope leaves the launcher (own when empty)
    float Reach = 12;            // the farthest throw

    // Throws the hook at a world point. False (and the hook in place) when nothing is there to
    // hold or it is out of reach.
    bool Throw(Vector2 at);
    // Takes the thrown hook down.
    void RemoveHook();

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override { RemoveHook(); }
};
