#pragma once
// A turret: every frame (or when told, with OnParentActive) it turns its gun toward the nearest
// living unit other than its own crew, within MinAngle…MaxAngle degrees unless it aims freely, and
// fires at its gun's reload pace.
#include <vector>

#include "platform/scene/object.h"

class SeatDrive;
class Shooter;
class Unit;

class Stationary : public Component {
public:
    Ref<SceneObject> Gun;
    Ref<Shooter> shooter;
    float MaxAngle = 170;
    float MinAngle = -5;
    bool OnParentActive = false;       // aims only when told (FindTarget)
    bool IsLookAt = false;             // free aim instead of the clamped angle
    std::vector<Ref<Unit>> unitsMain;  // never targeted
    Ref<SeatDrive> seatDrive;          // its seated unit is never targeted

    // Aims at the nearest unit and fires a paced shot; nothing without a target.
    void FindTarget();
    // A paced shot only.
    void Active();
    // The gun angle that aims from `gun` at `target`, held within the turret's limits.
    float ClampedAngle(Vector2 gun, Vector2 target) const;

protected:
    void Awake() override;
    void Update() override;

private:
    Unit* Target() const;
};
