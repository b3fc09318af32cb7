#pragma once
// The beam ship's weapon: while anything is caught in its beam the beam glows; once it has held
// its catch for DurationAtk the catch falls free and a push-down bolt leaves the ship's hatch.
#include <vector>

#include "platform/assets/template.h"
#include "platform/scene/object.h"

class Collider;
class ParticleSystem;

class UFOAction : public Component {
public:
    Ref<ParticleSystem> particle;  // the beam's glow while it holds something
    Ref<Transform> Spam;           // where push-down bolts leave
    TemplateRef PushDownObj;       // a UFOPushDown
    float DurationAtk = 3;         // seconds of holding before the catch is let go
    float currentAtk = 0;
    std::vector<Ref<Collider>> collidersStay;  // in the beam, each once

    // Run once a frame while the beam is out.
    void FindVisibleTargets();
    // Lists a collider entering the beam; false when it was listed already.
    bool Catch(Collider* c);
    // Unlists a collider leaving the beam and lets its body fall; false when it was not listed.
    bool Release(Collider* c);
    // Every caught body falls again and the list empties (the beam is gone).
    void ReleaseAll();
    // Every caught body falls again; the catch stays listed while it is in the beam.
    void LetGo();
};
